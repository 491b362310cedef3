// The working skin list: built from the built-in skin and the skin files of the program folder,
// applied to a recording window, selected by name and from the list.
#include "core/skins/WindowSkins.h"

#include "FakeServices.h"
#include "RecordingWindow.h"
#include "SkinTestFiles.h"
#include "core/app/ProgramOptions.h"
#include "core/content/PageAddress.h"
#include "core/skins/SkinListCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;
using test::makeSkin;

namespace {

// Checks the skin list against real files in a temporary folder and a window that only records the
// calls it gets. A test writes its skin files first, because loading scans the folder, then loads,
// selects or applies a skin. Loading moves the built-in skin into the list, followed by the skins
// of the files. Results are read from the recorded window calls and from the shared state, where
// applying a skin leaves its row, its style and its stored name. The damaged-picture tests build
// on the same members with one sound file and one broken file.
class WindowSkinsTest : public testing::Test
{
protected:
    WindowSkinsTest()
    {
        // The trailing slash matters: the tests append file names straight to this path and expect
        // the same joined path in error messages.
        state.paths.programFolder = folder.path() + u'/';
        // This skin takes row 0 once loaded, so skins from files start at row 1.
        builtIn.items().add().assign(makeSkin(QStringLiteral("Domyślna"), QStringLiteral("default.css")));
    }

    void writeSkins(const QString &fileName, const std::vector<TItemsCollectionItem> &skins)
    {
        // A fatal assertion in a helper leaves only the helper. The test is marked as failed but
        // carries on with the file missing.
        ASSERT_TRUE(test::writeFile(state.paths.programFolder + fileName, test::skinFile(skins)));
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < skins.skins().count(); ++i)
            out << skins.skins().item(i).name();
        return out;
    }
    // The skin files of the folder in the order the folder lists them.
    QStringList listingOrder() const
    {
        // Unsorted order depends on the file system, so expectations are computed from this
        // listing instead of being written out. The name filter ignores case and the flags let
        // hidden entries and folders through, which the tests below rely on.
        return QDir(folder.path(), QStringLiteral("*.qxskin"), QDir::Unsorted,
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .entryList();
    }

    QTemporaryDir folder;
    AppState state;
    test::RecordingWindow window;
    TQXSkin builtIn;
    // Declared after state and window because members are initialised in declaration order, and
    // this one is built from both.
    WindowSkins skins { state, window };
};

TEST_F(WindowSkinsTest, WithoutSkinFilesTheListIsTheBuiltInSkinAlone)
{
    ASSERT_TRUE(skins.loadSkins(builtIn));
    EXPECT_EQ(names(), QStringList { QStringLiteral("Domyślna") });
    EXPECT_EQ(builtIn.items().count(), 0) << "the built-in container is emptied";
    EXPECT_EQ(window.calls, QStringList { QStringLiteral("outline empty") }) << "nothing shows before a skin";
}

TEST_F(WindowSkinsTest, SkinFilesAddTheirSkinsInListingOrderAndFileOrder)
{
    writeSkins(QStringLiteral("para.qxskin"),
        { makeSkin(QStringLiteral("Wiosna")), makeSkin(QStringLiteral("Lato")) });
    writeSkins(QStringLiteral(".ukryta.qxskin"), { makeSkin(QStringLiteral("Ukryta")) });
    writeSkins(QStringLiteral("Zima.QXSKIN"), { makeSkin(QStringLiteral("Zima")) });
    // Holds a valid skin under another extension, so only the name filter can keep it out of the
    // list.
    writeSkins(QStringLiteral("notatki.txt"), { makeSkin(QStringLiteral("Nie")) });
    const QHash<QString, QStringList> skinsOf { { QStringLiteral("para.qxskin"), { "Wiosna", "Lato" } },
        { QStringLiteral(".ukryta.qxskin"), { "Ukryta" } }, { QStringLiteral("Zima.QXSKIN"), { "Zima" } } };
    QStringList expected { QStringLiteral("Domyślna") };
    // A file missing from the table would add an empty list here, which is why the total is
    // checked next.
    for (const QString &file : listingOrder())
        expected += skinsOf.value(file);
    // One built-in skin, two from para.qxskin and one from each of the other two files make 5.
    // Without this check, a listing that missed the hidden or the upper-case file would shorten
    // the expectation unnoticed.
    ASSERT_EQ(expected.size(), 5);

    ASSERT_TRUE(skins.loadSkins(builtIn));
    EXPECT_EQ(names(), expected);

    // The list holds the files' skins without their pictures: the applied skin's are read from its
    // file, for the window alone.
    ASSERT_TRUE(skins.applySkin(2));
    ASSERT_FALSE(window.layouts.empty());
    EXPECT_FALSE(window.layouts.back().back.isNull()) << "the applied skin's pictures reach the window";
    // Starts at 1 because row 0 comes from the built-in container and has no file to read pictures
    // from again.
    for (int i = 1; i < skins.skins().count(); ++i)
        EXPECT_TRUE(skins.skins().item(i).picture(SkinPicture::Back).isNull()) << i;
}

TEST_F(WindowSkinsTest, ADamagedFileEndsTheScanWithTheReadersWords)
{
    writeSkins(QStringLiteral("dobra.qxskin"), { makeSkin(QStringLiteral("Dobra")) });
    QByteArray cut = test::skinFile({ makeSkin(QStringLiteral("Ucięta")) });
    // Half of the file keeps a valid beginning and then breaks off, so the reader runs out of data
    // instead of refusing the format.
    cut.truncate(cut.size() / 2);
    ASSERT_TRUE(test::writeFile(state.paths.programFolder + QStringLiteral("ucieta.qxskin"), cut));
    // The scan stops at the damaged file, so the good skin is in the list only if its file is
    // listed first.
    const bool goodFirst = listingOrder().first() == QStringLiteral("dobra.qxskin");

    QString error;
    // A false result does not mean an empty list: the skins read before the damaged file stay in
    // it.
    EXPECT_FALSE(skins.loadSkins(builtIn, &error));
    EXPECT_EQ(error, QStringLiteral("Stream read error"));
    const QStringList expected = goodFirst ? QStringList { "Domyślna", "Dobra" } : QStringList { "Domyślna" };
    EXPECT_EQ(names(), expected);
}

// The skin files are only listed at start (their pictures unread); a file whose picture is damaged
// still ends the list before its skins, once the list is to show or when its skin is chosen.
class DamagedPictureTest : public WindowSkinsTest
{
protected:
    // Breaks only the picture. Four signature bytes are replaced by four others, so the lengths in
    // the stream still hold and the skin can be listed; the fault appears when the picture is
    // read.
    void SetUp() override
    {
        writeSkins(QStringLiteral("dobra.qxskin"), { makeSkin(QStringLiteral("Dobra")) });
        QByteArray file = test::skinFile({ makeSkin(QStringLiteral("Zepsuta")) });
        const qsizetype png = file.indexOf("\x89PNG");
        // indexOf gives -1 when nothing is found, and a fatal failure in SetUp keeps the test body
        // from running on an undamaged file.
        ASSERT_GE(png, 0);
        file.replace(png, 4, "XXXX");
        ASSERT_TRUE(test::writeFile(state.paths.programFolder + QStringLiteral("zepsuta.qxskin"), file));
        goodFirst = listingOrder().first() == QStringLiteral("dobra.qxskin");
        expected = goodFirst ? QStringList { "Domyślna", "Dobra" } : QStringList { "Domyślna" };
    }
    static void expectTheReadersMessage(const QString &message)
    {
        // Only the beginning is compared, which names the property being read; the reason after
        // the colon is left open.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error reading TItemsCollectionItem.Back.Data: ")))
            << message.toStdString();
    }

    bool goodFirst = false;
    QStringList expected;
};

TEST_F(DamagedPictureTest, TheListEndsBeforeTheFileOnceItIsToShow)
{
    state.settings.setSkinName(QStringLiteral("Dobra"));
    EXPECT_TRUE(skins.loadAndChoose(builtIn).isEmpty());
    EXPECT_TRUE(skins.showChosenSkin());
    // The built-in skin, Dobra and Zepsuta: listing does not notice the broken picture.
    EXPECT_EQ(names().size(), 3) << "listed at start";

    QString error;
    // Here true means that a damaged file was found and the list was shortened, not that all files
    // are sound.
    EXPECT_TRUE(skins.checkListedFiles(&error));
    expectTheReadersMessage(error);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(state.skinIndex, 1) << "the applied skin keeps its row";
    error.clear();
    EXPECT_FALSE(skins.checkListedFiles(&error)) << "each file is read once";
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(DamagedPictureTest, ChosenAtStartItIsReportedAndTheListEndsBeforeIt)
{
    state.settings.setSkinName(QStringLiteral("Zepsuta"));
    const QStringList problems = skins.loadAndChoose(builtIn);
    EXPECT_TRUE(skins.showChosenSkin());
    ASSERT_EQ(problems.size(), 1);
    expectTheReadersMessage(problems[0]);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(state.skinIndex, 0);
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Domyślna"));
    EXPECT_EQ(window.calls, (QStringList { "outline empty", "layout", "outline" })) << "the window shows";
    // Choosing the skin has already ended the list before the damaged file, so the later check has
    // nothing to report.
    EXPECT_FALSE(skins.checkListedFiles());
}

TEST_F(WindowSkinsTest, ASkinWhoseFileWentSinceTheStartIsNotApplied)
{
    writeSkins(QStringLiteral("znika.qxskin"), { makeSkin(QStringLiteral("Znika")) });
    ASSERT_TRUE(skins.loadSkins(builtIn));
    // Applying row 0 first gives the failed attempt below a known row to leave unchanged.
    ASSERT_TRUE(skins.applySkin(0));
    // The row stays in the list after its file is gone, because applying opens the file again.
    ASSERT_TRUE(QFile::remove(state.paths.programFolder + QStringLiteral("znika.qxskin")));
    window.calls.clear();

    QString error;
    EXPECT_FALSE(skins.applySkin(1, &error));
    EXPECT_EQ(error, QStringLiteral("Cannot open file ") + state.paths.programFolder + "znika.qxskin");
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(state.skinIndex, 0);
}

TEST_F(WindowSkinsTest, AFolderNamedLikeASkinFileCannotBeOpened)
{
    // The folder matches the name pattern and the listing includes folders, so it is met as a skin
    // file and ends the load with an error instead of being skipped.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("katalog.qxskin")));
    QString error;
    EXPECT_FALSE(skins.loadSkins(builtIn, &error));
    EXPECT_EQ(error, QStringLiteral("Cannot open file ") + state.paths.programFolder + "katalog.qxskin");
}

TEST_F(WindowSkinsTest, WindowCreationReportsADamagedFileAndGoesOnWithTheSkinsReadSoFar)
{
    ASSERT_TRUE(
        test::writeFile(state.paths.programFolder + QStringLiteral("zla.qxskin"), "TPF0 bez nagłówka"));
    state.settings.setSkinName(QStringLiteral("Zła"));

    // One message only: the stored name matches no skin either, but falling back to the first skin
    // is not reported as a problem.
    EXPECT_EQ(skins.loadAndChoose(builtIn), QStringList { QStringLiteral("Invalid stream format") });

    EXPECT_TRUE(skins.showChosenSkin());
    EXPECT_EQ(state.skinIndex, 0);
    EXPECT_EQ(state.skinStyle, QStringLiteral("default.css"));
    EXPECT_EQ(window.calls, (QStringList { "outline empty", "layout", "outline" }));
}

TEST_F(WindowSkinsTest, ApplyingPutsTheSkinOnTheWindowAndRecordsTheChoice)
{
    TItemsCollectionItem skin = makeSkin(QStringLiteral("Zimowa łąka"), QStringLiteral("zima.css"));
    skin.setColor(SkinColor::Config, 0x00A5643E);
    // Must come before loading, which empties the built-in container into the list.
    builtIn.items().item(0).assign(skin);
    ASSERT_TRUE(skins.loadSkins(builtIn));
    // Loading itself records "outline empty"; clearing it leaves only what applying does.
    window.calls.clear();

    ASSERT_TRUE(skins.applySkin(0));
    EXPECT_EQ(window.calls, (QStringList { "layout", "outline" }));
    EXPECT_EQ(state.skinIndex, 0);
    EXPECT_EQ(state.skinStyle, QStringLiteral("zima.css"));
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Zimowa łąka"));
    // Windows-1250 bytes in the record: "ł" is 0xB3, "ą" is 0xB9.
    const auto bytes = state.settings.bytes();
    // The name is stored as a length byte followed by its characters. "Zimowa łąka" has 11, and
    // since the first character is at offset 1, the eighth and ninth are at offsets 8 and 9.
    EXPECT_EQ(bytes[SettingsRecord::SkinNameAt], 11);
    EXPECT_EQ(bytes[SettingsRecord::SkinNameAt + 8], 0xB3);
    EXPECT_EQ(bytes[SettingsRecord::SkinNameAt + 9], 0xB9);
    EXPECT_EQ(skins.selectionColor(), 0x00A5643Eu);

    // The outline: the background without its two magenta corners.
    ASSERT_TRUE(window.outlines.back());
    const QRegion expected = QRegion(0, 0, 40, 30) - QRegion(0, 0, 1, 1) - QRegion(39, 29, 1, 1);
    // The exclusive-or of two regions is empty only when they cover the same pixels.
    EXPECT_TRUE((*window.outlines.back() ^ expected).isEmpty());

    // The style goes with every page request.
    test::FakeMachineFacts facts;
    EXPECT_TRUE(
        buildQuery(QStringLiteral("humor"), state, facts).contains(QStringLiteral("&style=zima.css&")));
}

TEST_F(WindowSkinsTest, OutOfRangeIsRefusedSilently)
{
    ASSERT_TRUE(skins.loadSkins(builtIn));
    window.calls.clear();
    // The list has one row, so 1 is the first index past its end.
    for (int index : { -1, 1, 1000 }) {
        QString error;
        EXPECT_FALSE(skins.applySkin(index, &error));
        EXPECT_TRUE(error.isEmpty()) << index;
    }
    EXPECT_TRUE(window.calls.isEmpty());
    // Still -1 because loading fills the list without choosing a skin.
    EXPECT_EQ(state.skinIndex, -1);
}

TEST_F(WindowSkinsTest, AnIncompatibleSkinShowsTheMessageAndChangesNothing)
{
    // Three marks that are refused: one in lower case, an empty one and QX2.0.
    writeSkins(QStringLiteral("stare.qxskin"),
        { makeSkin(QStringLiteral("Małe"), {}, QStringLiteral("qx3.0")),
            makeSkin(QStringLiteral("Puste"), {}, {}),
            makeSkin(QStringLiteral("Dwa"), {}, QStringLiteral("QX2.0")) });
    ASSERT_TRUE(skins.loadSkins(builtIn));
    ASSERT_TRUE(skins.applySkin(0));
    window.calls.clear();

    for (int index : { 1, 2, 3 }) {
        QString error;
        EXPECT_FALSE(skins.applySkin(index, &error));
        EXPECT_EQ(error, QStringLiteral("Selected skin is not compatible.")) << index;
    }
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(state.skinIndex, 0);
    EXPECT_EQ(state.skinStyle, QStringLiteral("default.css"));
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Domyślna"));
}

TEST_F(WindowSkinsTest, SelectionByNameIsExactAndFallsBackToTheFirstSkin)
{
    writeSkins(QStringLiteral("a.qxskin"),
        { makeSkin(QStringLiteral("Zima"), QStringLiteral("pierwsza.css")),
            makeSkin(QStringLiteral("Zima"), QStringLiteral("druga.css")),
            makeSkin(QStringLiteral("Lato")) });
    ASSERT_TRUE(skins.loadSkins(builtIn));

    struct Case
    {
        const char *name;
        int index;
        const char *style;
    };
    // The rows are Domyślna 0, Zima 1, Zima 2 and Lato 3. Of two equal names the first wins, so
    // "Zima" gives row 1, while "zima" differs in case and falls back to row 0.
    for (const Case &c : { Case { "Zima", 1, "pierwsza.css" }, Case { "Lato", 3, "Lato.css" },
             Case { "zima", 0, "default.css" }, Case { "", 0, "default.css" },
             Case { "Brak", 0, "default.css" } }) {
        // Reset so that an expected row 0 must be set by this call and cannot be left from the
        // previous case.
        state.skinIndex = -1;
        EXPECT_TRUE(skins.selectSkinByName(QString::fromUtf8(c.name))) << c.name;
        EXPECT_EQ(state.skinIndex, c.index) << c.name;
        EXPECT_EQ(state.skinStyle, QString::fromLatin1(c.style)) << c.name;
    }
}

TEST_F(WindowSkinsTest, ALongNameIsStoredCutAndThenNoLongerFound)
{
    const QString longName = QString(60, u'x');
    writeSkins(QStringLiteral("dluga.qxskin"), { makeSkin(longName) });
    ASSERT_TRUE(skins.loadSkins(builtIn));
    // The list keeps all 60 characters, so the full name matches; only the settings record cuts it
    // to 50.
    ASSERT_TRUE(skins.selectSkinByName(longName));
    EXPECT_EQ(state.skinIndex, 1);
    EXPECT_EQ(state.settings.skinName(), QString(50, u'x'));

    // The next start selects by the stored name: none matches, the first skin is applied.
    ASSERT_TRUE(skins.selectSkinByName(state.settings.skinName()));
    EXPECT_EQ(state.skinIndex, 0);
}

TEST_F(WindowSkinsTest, AnIncompatibleSkinChosenAtStartIsReportedAndTheBuiltInSkinShows)
{
    writeSkins(
        QStringLiteral("stara.qxskin"), { makeSkin(QStringLiteral("Stara"), {}, QStringLiteral("QX2.5")) });
    state.settings.setSkinName(QStringLiteral("Stara"));
    EXPECT_EQ(
        skins.loadAndChoose(builtIn), QStringList { QStringLiteral("Selected skin is not compatible.") });
    EXPECT_TRUE(skins.showChosenSkin());
    EXPECT_EQ(window.calls, (QStringList { "outline empty", "layout", "outline" })) << "the window shows";
    EXPECT_EQ(state.skinIndex, 0);
    EXPECT_EQ(state.skinStyle, QStringLiteral("default.css"));
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Domyślna")) << "the next start asks no more";
}

TEST_F(WindowSkinsTest, ChoosingFromTheListAppliesOtherRowsAndFallsBackToRowZero)
{
    writeSkins(QStringLiteral("b.qxskin"),
        { makeSkin(QStringLiteral("Lato")), makeSkin(QStringLiteral("Stara"), {}, QStringLiteral("QX1")) });
    skins.loadAndChoose(builtIn);
    skins.showChosenSkin();
    window.calls.clear();

    EXPECT_EQ(skins.chooseRow(0), 0) << "the applied skin's row";
    EXPECT_TRUE(window.calls.isEmpty());

    EXPECT_EQ(skins.chooseRow(1), 1);
    EXPECT_EQ(state.skinIndex, 1);
    EXPECT_EQ(window.calls, (QStringList { "layout", "outline" }));

    window.calls.clear();
    QString error;
    // The result is the row the list should select, not the applied skin: it is 0 here while
    // state.skinIndex stays 1.
    EXPECT_EQ(skins.chooseRow(2, &error), 0) << "an incompatible skin sends the list back to row 0";
    EXPECT_EQ(error, QStringLiteral("Selected skin is not compatible."));
    EXPECT_EQ(state.skinIndex, 1) << "the previous skin stays";
    EXPECT_TRUE(window.calls.isEmpty());
}

// The list takes a file's listing from the cache in the cache folder while the file is as it was
// listed, and from the file once it has changed.
TEST_F(WindowSkinsTest, UnchangedFilesAreListedFromTheCacheFolder)
{
    QTemporaryDir cacheFolder;
    state.paths.cacheFolder = cacheFolder.path();
    const QString path = state.paths.programFolder + QStringLiteral("a.qxskin");
    writeSkins(QStringLiteral("a.qxskin"), { makeSkin(QStringLiteral("Z pliku")) });
    // Taken after the file is written, since the key has to describe the file as the load will
    // find it.
    const auto key = SkinListCache::keyOf(path);
    ASSERT_TRUE(key);
    SkinListCache::Skin cached;
    // Differs from the name in the file, so the loaded name tells which of the two was read.
    cached.texts[SkinText::Name] = QStringLiteral("Z pamięci");
    ASSERT_TRUE(test::writeFile(SkinListCache::fileIn(cacheFolder.path()),
        SkinListCache::encode({ { path, *key, { cached } } }, programVersion())));

    ASSERT_TRUE(skins.loadSkins(builtIn));
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Domyślna"), QStringLiteral("Z pamięci") }));

    // The longer name changes the file's size as well as its content, so the cached listing no
    // longer describes it.
    writeSkins(QStringLiteral("a.qxskin"), { makeSkin(QStringLiteral("Z pliku, inny")) });
    WindowSkins again(state, window);
    // An empty container, so the file's skin is alone in the new list and stands at row 0.
    TQXSkin noBuiltIn;
    ASSERT_TRUE(again.loadSkins(noBuiltIn));
    ASSERT_EQ(again.skins().count(), 1);
    EXPECT_EQ(again.skins().item(0).name(), QStringLiteral("Z pliku, inny"));
}

} // namespace
