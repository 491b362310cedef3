// Installing a skin file opened from the desktop: the question, the atomic copy into the program
// folder after a yes, the messages of the outcome and the end of the run; files that must not be
// installed.
#include "core/skins/SkinInstaller.h"

#include "FakeServices.h"
#include "SkinTestFiles.h"
#include "base/NativePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>

using namespace rz;
using test::makeSkin;

namespace {

// The two messages an answered question can end with in these tests. They are compared word for
// word, and when one is shown it is the last entry of seen.
const QString Success = QStringLiteral("Instalacja powłoki zakończona sukcesem.");
const QString Failure = QStringLiteral("Instalacja powłoki nie powiodła się.");

// Each test gets a fresh object of this class and so its own temporary root, state and record of
// shown texts. A test prepares files, calls install(), then checks three things: the texts shown,
// the files on disk and state.
class SkinInstallerTest : public testing::Test
{
protected:
    // The folder path ends in a slash, so the tests append bare file names to it. Nothing creates
    // the folder here: in tests that put nothing there, its absence before the install is part of
    // the starting state.
    SkinInstallerTest() { state.paths.programFolder = root.path() + QStringLiteral("/dane/rozbudzik/"); }

    // A skin file outside the program folder.
    QString download(const QString &fileName, const QByteArray &bytes)
    {
        // The tests do not create Pobrane before calling this, so they rely on writeFile to make
        // missing parent folders. The folder is a sibling of dane, not below it, which makes the
        // file a foreign one to the installer.
        const QString path = root.path() + QStringLiteral("/Pobrane/") + fileName;
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    // Asks and answers as the user interface does; seen gets the texts of the boxes the user would
    // see, in order: the question, the reader's words when it has any, the outcome.
    void install(const QString &path)
    {
        const SkinInstallQuestion question = askSkinInstall(path, state);
        // Without a question nothing is answered: seen and last keep what an earlier install()
        // left in them. An empty seen therefore proves that no box was shown.
        if (!question.ask)
            return;
        seen << question.text;
        // The answer is passed on for a no as well, because the installer also has to end the run
        // in that case.
        last = answerSkinInstall(question, answerYes, state);
        if (!last.readerError.isEmpty())
            seen << last.readerError;
        if (!last.message.isEmpty())
            seen << last.message;
    }
    QStringList texts() const { return seen; }
    // Hidden entries are listed too, so a temporary file with a leading dot left by the copy would
    // show up. A program folder that does not exist gives an empty list, the same as an empty one.
    QStringList folderEntries() const
    {
        return QDir(state.paths.programFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QString question(const QString &name)
    {
        return QStringLiteral("Czy chcesz zainstalować powłokę \"%1\"?").arg(name);
    }

    QTemporaryDir root;
    AppState state;
    bool answerYes = true;
    // Texts add up over several install() calls, so a test that installs in a loop has to clear
    // this before each round.
    QStringList seen;
    SkinInstallResult last;
    const QByteArray zima = test::skinFile({ makeSkin(QStringLiteral("Zima")) });
};

TEST_F(SkinInstallerTest, YesCopiesTheFileIntoTheProgramFolderAndEndsTheRun)
{
    const QString path = download(QStringLiteral("zima.qxskin"), zima);
    install(path);

    // Comparing the whole list also shows that no words of the reader came between the question
    // and the outcome.
    ASSERT_EQ(texts(), (QStringList { question(QStringLiteral("zima.qxskin")), Success }));
    EXPECT_TRUE(last.installed);
    EXPECT_EQ(test::readFile(state.paths.programFolder + QStringLiteral("zima.qxskin")), zima);
    // The copy is the sole entry, so the atomic write left no temporary file beside it.
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("zima.qxskin") });
    EXPECT_FALSE(state.runUi);
}

// A skin file named with bytes that are no UTF-8 (reached as the command line names it): it is
// read where it is, asked about and installed by the name the user sees.
TEST_F(SkinInstallerTest, AFileNamedWithBytesThatAreNoUtf8IsInstalledByItsShownName)
{
    // The empty file is written just to create the folder. "inna.txt" has 8 characters, so
    // chopping 8 leaves the path of Pobrane with its closing slash, ready for a file name.
    const QString folder = download(QStringLiteral("inna.txt"), QByteArray()).chopped(8);
    // Octal 377 is the byte 0xFF, which cannot occur in UTF-8. The name is put together as bytes
    // because encoding a QString would not produce it.
    const QByteArray file = QFile::encodeName(folder) + "zima\377.qxskin";
    QFile out;
    // The system call takes the name's bytes as they are, while QFile would encode a name of its
    // own. QFile is used below just to write through the descriptor.
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // The descriptor is tested first, so QFile is not handed a failed one. AutoCloseHandle passes
    // ownership on: out.close() closes fd as well.
    ASSERT_TRUE(fd >= 0 && out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    ASSERT_EQ(out.write(zima), zima.size());
    // Closing flushes QFile's buffer; without it the installer could find a file shorter than
    // zima.
    out.close();

    install(pathFromNative(file));
    // U+FFFD, the replacement character, stands where the 0xFF byte was. The source is still found
    // by its real bytes, but the copy gets this readable name, so its name on disk is valid UTF-8.
    const QString shown = QStringLiteral("zima\uFFFD.qxskin");
    EXPECT_EQ(texts(), (QStringList { question(shown), Success }));
    EXPECT_EQ(test::readFile(state.paths.programFolder + shown), zima);
}

TEST_F(SkinInstallerTest, NoCopiesNothingAndEndsTheRunAsWell)
{
    answerYes = false;
    install(download(QStringLiteral("zima.qxskin"), zima));
    // A no shows nothing after the question, neither success nor failure.
    EXPECT_EQ(texts(), QStringList { question(QStringLiteral("zima.qxskin")) });
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_FALSE(state.runUi);
}

TEST_F(SkinInstallerTest, AnInstalledFileIsReplacedWhole)
{
    // The file in place is itself a skin file, which is what allows replacing it. It has the same
    // skin name but another style sheet, so its bytes differ from zima and a skipped copy would be
    // noticed.
    ASSERT_TRUE(test::writeFile(state.paths.programFolder + QStringLiteral("zima.qxskin"),
        test::skinFile({ makeSkin(QStringLiteral("Zima"), QStringLiteral("stara.css")) })));
    install(download(QStringLiteral("zima.qxskin"), zima));
    EXPECT_EQ(texts().last(), Success);
    EXPECT_EQ(test::readFile(state.paths.programFolder + QStringLiteral("zima.qxskin")), zima);
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("zima.qxskin") });
}

// Only names that end in ".qxskin" are written, so no other file of the program folder (the
// notes file above all) can be replaced by a skin.
TEST_F(SkinInstallerTest, TheCopyAlwaysEndsInTheSkinEnding)
{
    // Kept in a variable so the file can be compared at the end, after a skin was installed from a
    // download with the very same name.
    const QByteArray notes = QByteArray(276, 'n');
    ASSERT_TRUE(test::writeFile(state.paths.programFolder + QStringLiteral("calendar.dat"), notes));
    // The name opened and the name expected in the program folder. The ending is added after
    // whatever the name has, so calendar.dat.bak becomes calendar.dat.bak.qxskin. Zima.QXSKIN
    // stays as it is: the ending is recognised in capitals too and is not added twice.
    const struct
    {
        QString name;
        QString installed;
    } cases[] = {
        { QStringLiteral("calendar.dat"), QStringLiteral("calendar.dat.qxskin") },
        { QStringLiteral("calendar.dat.bak"), QStringLiteral("calendar.dat.bak.qxskin") },
        { QStringLiteral("zima"), QStringLiteral("zima.qxskin") },
        { QStringLiteral("Zima.QXSKIN"), QStringLiteral("Zima.QXSKIN") },
    };
    for (const auto &c : cases) {
        seen.clear();
        install(download(c.name, zima));
        // The question shows the name as opened, without the added ending.
        EXPECT_EQ(texts(), (QStringList { question(c.name), Success })) << c.name.toStdString();
        EXPECT_EQ(test::readFile(state.paths.programFolder + c.installed), zima) << c.name.toStdString();
    }
    EXPECT_EQ(test::readFile(state.paths.programFolder + QStringLiteral("calendar.dat")), notes);
    EXPECT_FALSE(QFile::exists(state.paths.programFolder + QStringLiteral("calendar.dat.bak")));
}

TEST_F(SkinInstallerTest, AFileThatIsNotASkinFileIsNeverReplaced)
{
    const QString target = state.paths.programFolder + QStringLiteral("zima.qxskin");
    // One target with other contents and one of zero bytes. An empty file is not a skin file
    // either, so it is kept just like the text.
    for (const QByteArray &mine : { QByteArray("moje notatki"), QByteArray() }) {
        ASSERT_TRUE(test::writeFile(target, mine));
        seen.clear();
        install(download(QStringLiteral("zima.qxskin"), zima));
        // The opened file is a good one and it is the target that stands in the way, so the
        // failure comes without any words of the reader.
        EXPECT_EQ(texts(), (QStringList { question(QStringLiteral("zima.qxskin")), Failure }));
        EXPECT_EQ(test::readFile(target), mine);
        EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("zima.qxskin") });
    }
}

TEST_F(SkinInstallerTest, TheNotesFileOpenedFromTheProgramFolderIsNotASkin)
{
    // Lying in the program folder is not enough to skip the question: this file is asked about and
    // refused, unlike para.qxskin in the next test.
    const QString notes = state.paths.programFolder + QStringLiteral("calendar.dat");
    ASSERT_TRUE(test::writeFile(notes, QByteArray(276, 'n')));
    install(notes);
    EXPECT_EQ(texts(),
        (QStringList {
            question(QStringLiteral("calendar.dat")), QStringLiteral("Invalid stream format"), Failure }));
    EXPECT_EQ(test::readFile(notes), QByteArray(276, 'n'));
    // No calendar.dat.qxskin may appear: the file is read and found wrong before a copy is made.
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("calendar.dat") });
}

TEST_F(SkinInstallerTest, AFileAlreadyInTheFolderChoosesItsFirstSkinAndStartsAsUsual)
{
    // The file holds two skins, and the first is to be chosen, not "Druga". Its name of 60 letters
    // must reach the settings whole.
    const QString inFolder = state.paths.programFolder + QStringLiteral("para.qxskin");
    ASSERT_TRUE(
        test::writeFile(inFolder, test::skinFile({ makeSkin(QString(60, u'z')), makeSkin("Druga") })));
    install(inFolder);
    EXPECT_TRUE(seen.isEmpty());
    // No question was asked, so the run goes on to the user interface instead of ending.
    EXPECT_TRUE(state.runUi);
    EXPECT_EQ(state.settings.skinName(), QString(50, u'z'));

    // Through another spelling of the same path as well.
    state.settings.setSkinName(QString());
    // The name was cleared first because the earlier install had already set it, and the check
    // would pass without any work. With "./" inside, the path differs as text but leads to the
    // same file, so comparing plain strings would not recognise it.
    install(state.paths.programFolder + QStringLiteral("./para.qxskin"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(state.settings.skinName(), QString(50, u'z'));
}

TEST_F(SkinInstallerTest, ADamagedFileInTheFolderKeepsTheChoiceAndStartsAsUsual)
{
    const QString inFolder = state.paths.programFolder + QStringLiteral("zla.qxskin");
    ASSERT_TRUE(test::writeFile(inFolder, "zepsuta"));
    // A choice made beforehand shows whether the unreadable file overwrites or clears it. The
    // damage is passed over without a box, since the program starts as usual.
    state.settings.setSkinName(QStringLiteral("Lato"));
    install(inFolder);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(state.runUi);
    EXPECT_EQ(state.settings.skinName(), QStringLiteral("Lato"));
}

// One path that cannot be installed, with the name the question shows for it. The text in what
// labels the case in failure messages.
struct BadPathCase
{
    const char *what;
    QString path; // relative to the temporary root, or as it stands when absolute or empty
    QString shownName;
};

class SkinInstallerBadPath : public SkinInstallerTest, public testing::WithParamInterface<BadPathCase>
{
};

TEST_P(SkinInstallerBadPath, AsksThenFailsWithoutWritingAnything)
{
    const BadPathCase &c = GetParam();
    // The cases are built before any temporary root exists, so relative paths are completed here.
    // An empty path is left empty, since a prefix would turn it into the root folder itself.
    QString path = c.path;
    if (!path.isEmpty() && !path.startsWith(u'/'))
        path = root.path() + u'/' + path;
    // The folder cases need Pobrane to exist. It is made before the root is listed, so that it
    // belongs to the expected entries.
    QDir().mkpath(root.path() + QStringLiteral("/Pobrane"));
    const QStringList rootBefore = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    install(path);
    // Even a path that cannot work is asked about first; the failure follows the yes, without
    // words from the reader.
    EXPECT_EQ(texts(), (QStringList { question(c.shownName), Failure })) << c.what;
    EXPECT_FALSE(last.installed);
    EXPECT_TRUE(folderEntries().isEmpty()) << c.what;
    // The program folder does not exist here, so creating it for a copy that then fails would add
    // dane to the root and break this comparison.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), rootBefore) << c.what;
    EXPECT_FALSE(state.runUi);
}

// The shown name is what follows the last slash: "Pobrane/.." gives "..", and "Pobrane/" gives an
// empty name, as the empty path does.
INSTANTIATE_TEST_SUITE_P(Paths, SkinInstallerBadPath,
    testing::Values(BadPathCase { "empty", QString(), QString() },
        BadPathCase { "missing file", QStringLiteral("Pobrane/brak.qxskin"), QStringLiteral("brak.qxskin") },
        BadPathCase { "a folder", QStringLiteral("Pobrane"), QStringLiteral("Pobrane") },
        BadPathCase { "parent folder", QStringLiteral("Pobrane/.."), QStringLiteral("..") },
        BadPathCase { "this folder", QStringLiteral("Pobrane/."), QStringLiteral(".") },
        BadPathCase { "ends in a slash", QStringLiteral("Pobrane/"), QString() }));

TEST_F(SkinInstallerTest, ADamagedFileShowsTheReadersWordsAndIsNotInstalled)
{
    // Just the end is cut off, so the file begins as a good skin file and the reader runs out of
    // data later. That is why its words differ from those for the foreign file.
    QByteArray cut = zima;
    cut.truncate(zima.size() - 40);
    for (const auto &[name, bytes, words] : {
             // Both tuples have the type (const char *, QByteArray, const char *); the braced list
             // needs one common element type.
             std::tuple { "ucieta.qxskin", cut, "Stream read error" },
             std::tuple {
                 "obcy.qxskin", QByteArray("TPF0\x19TItemsCollectionComponent"), "Invalid stream format" },
         }) {
        seen.clear();
        install(download(QString::fromLatin1(name), bytes));
        EXPECT_EQ(texts(),
            (QStringList { question(QString::fromLatin1(name)), QString::fromLatin1(words), Failure }));
        EXPECT_FALSE(last.installed);
    }
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(SkinInstallerTest, AnIncompatibleSkinFileIsInstalledLikeAnyOther)
{
    // Installing does not judge whether the program can use the skin: the file is copied byte for
    // byte and reported as a success.
    const QByteArray old = test::skinFile({ makeSkin(QStringLiteral("Stara"), {}, QStringLiteral("QX2.0")) });
    install(download(QStringLiteral("stara.qxskin"), old));
    EXPECT_EQ(texts().last(), Success);
    EXPECT_EQ(test::readFile(state.paths.programFolder + QStringLiteral("stara.qxskin")), old);
}

TEST_F(SkinInstallerTest, AHugeFileIsNeitherReadNorCopied)
{
    const QString path = download(QStringLiteral("wielka.qxskin"), zima);
    QFile file(path);
    // One byte over the limit. The beginning is still a valid skin file, so the size alone can be
    // the reason for the failure, and no reader's words are expected because nothing is read.
    ASSERT_TRUE(file.resize(MaxInstalledSkinSize + 1)); // sparse: no real disk use
    install(path);
    EXPECT_EQ(texts(), (QStringList { question(QStringLiteral("wielka.qxskin")), Failure }));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(SkinInstallerTest, AFailedCopyLeavesNoHalfWrittenFile)
{
    // A folder where the target belongs: the renamed copy cannot replace it.
    ASSERT_TRUE(QDir().mkpath(state.paths.programFolder + QStringLiteral("zima.qxskin")));
    install(download(QStringLiteral("zima.qxskin"), zima));
    EXPECT_EQ(texts().last(), Failure);
    // The folder in the way is still the sole entry, so the temporary copy was removed after the
    // failed rename.
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("zima.qxskin") });
    EXPECT_TRUE(QFileInfo(state.paths.programFolder + QStringLiteral("zima.qxskin")).isDir());
}

TEST(SkinFileType, IsTheTypeTheDesktopIsToKnow)
{
    // The program's path goes into the type unchanged; the other values are fixed, and no icon is
    // named.
    const FileTypeInfo type = skinFileType(QStringLiteral("/usr/bin/rozbudzik"));
    EXPECT_EQ(type.extension, QStringLiteral("qxskin"));
    EXPECT_EQ(type.typeName, QStringLiteral("Powłoka programu Rozbudzik!"));
    EXPECT_EQ(type.verbCaption, QStringLiteral("&Instaluj"));
    EXPECT_EQ(type.programPath, QStringLiteral("/usr/bin/rozbudzik"));
    EXPECT_EQ(type.commandSwitch, QStringLiteral("/install_skin"));
    EXPECT_TRUE(type.iconPath.isEmpty());
    EXPECT_EQ(type.description, QStringLiteral("Rozbudzik - zbiór powłok"));
}

// Stands in for the platform's registration and keeps each type it is given, in order, for the
// test to look at.
class RecordingFileTypes final : public FileTypeRegistration
{
public:
    void registerFileType(const FileTypeInfo &type) override { registered.append(type); }
    QList<FileTypeInfo> registered;
};

TEST(SkinFileType, IsRegisteredForTheRunningProgramWhenThePlatformCan)
{
    test::FakePlatform platform;
    ProgramPaths paths;
    paths.executableFile = QStringLiteral("/opt/rozbudzik/rozbudzik");
    registerSkinFileType(platform.services, paths); // no registration: nothing happens

    // The platform's services take ownership in reset(). The plain pointer is kept for the checks
    // below and stays valid as long as platform holds the object.
    auto *types = new RecordingFileTypes;
    platform.services.fileTypes.reset(types);
    registerSkinFileType(platform.services, paths);
    // One call makes one registration. The assertion also guards the indexing below, which would
    // be invalid on an empty list.
    ASSERT_EQ(types->registered.size(), 1);
    EXPECT_EQ(types->registered[0].programPath, paths.executableFile);
    EXPECT_EQ(types->registered[0].extension, QStringLiteral("qxskin"));
}

} // namespace
