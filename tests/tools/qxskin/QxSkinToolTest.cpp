// qxskin as skin authors run it: the built program, started with its arguments.
#include "SkinStreamBuilder.h"
#include "TestEnvironment.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/TItemsCollection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::test;

namespace {

struct ToolRun
{
    // Stays -1 when the program cannot start, runs past the time limit or crashes, so a test that
    // expects 0 or 1 fails in those cases too.
    int exitCode = -1;
    QByteArray out, err;
};

// outFile, when given, takes the standard output instead of the test.
ToolRun qxskin(const QStringList &arguments, const QString &outFile = QString())
{
    QProcess process;
    // The redirection has to be set before start(). Once it is set, the process object has no
    // standard output to read, so out stays empty and only exitCode and err can be checked.
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    process.start(binDir() + QStringLiteral("/qxskin"), arguments);
    ToolRun run;
    // Also false when the program never started. Returning here destroys the QProcess, which kills
    // a program that is still running.
    if (!process.waitForFinished(30000))
        return run;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// GoogleTest builds a new fixture for each test, so each one has its own temporary folder and
// fixed names such as m.json cannot clash between tests.
class QxSkinTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so no test tries to start
        // "/qxskin" from an empty folder name.
        if (binDir().isEmpty())
            GTEST_SKIP() << "ROZBUDZIK_BIN_DIR is not set (run through CTest)";
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(QxSkinTool, DumpsTheBuiltInSkin)
{
    ASSERT_TRUE(writeFile(path("default.qxskin"), defaultSkinFile()));
    const ToolRun run = qxskin({ "dump", path("default.qxskin") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray skins = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(skins.size(), 1);
    const QJsonObject skin = skins[0].toObject();
    EXPECT_EQ(skin["Name"].toString(), QStringLiteral("Domyślna"));
    EXPECT_EQ(skin["QXVer"].toInt(), 0);
    EXPECT_EQ(skin["positions"]["HumourX"].toInt(), 303);
    // Counts keys, not values that were set: the 33 pictures below include CloseD, which is null.
    EXPECT_EQ(skin["positions"].toObject().size(), 20);
    EXPECT_EQ(skin["colors"]["ColorDate"].toString(), "0x00FFFFFF");
    EXPECT_EQ(skin["colors"]["ColorConfig"].toString(), "0x00A5643E");
    EXPECT_EQ(skin["pictures"].toObject().size(), 33);
    EXPECT_EQ(skin["pictures"]["Back"].toArray(), (QJsonArray { 512, 460 }));
    // A key that is absent would read as undefined, for which isNull() is false, so this also
    // proves that CloseD is written out.
    EXPECT_TRUE(skin["pictures"]["CloseD"].isNull());
}

TEST_F(QxSkinTool, DumpOfADamagedFilePrintsTheSkinsBeforeTheError)
{
    const QByteArray good = item({ { "Name", shortText("Pierwsza") } });
    // The first skin is sound and the second fails on its only property.
    ASSERT_TRUE(writeFile(path("bad.qxskin"), skinFile(good + item({ { "Bogus", int8(1) } }))));
    const ToolRun run = qxskin({ "dump", path("bad.qxskin") });
    EXPECT_EQ(run.exitCode, 1);
    const QJsonArray skins = QJsonDocument::fromJson(run.out).array();
    // Two, not one: the skin in which the error occurred is printed as well, after the sound one.
    ASSERT_EQ(skins.size(), 2);
    EXPECT_EQ(skins[0]["Name"].toString(), "Pierwsza");
    EXPECT_EQ(run.err.trimmed(), "Error reading TItemsCollectionItem.Bogus: Property Bogus does not exist");

    const ToolRun missing = qxskin({ "dump", path("missing.qxskin") });
    EXPECT_EQ(missing.exitCode, 1);
    // Empty output and an empty JSON array both give size 0 here; the check is only that no skin
    // was printed.
    EXPECT_EQ(QJsonDocument::fromJson(missing.out).array().size(), 0);
    EXPECT_EQ(
        missing.err.trimmed(), QStringLiteral("Cannot open file %1").arg(path("missing.qxskin")).toUtf8());
}

// A dump that cannot be written is no dump: a full disk fails the run with the reason.
TEST_F(QxSkinTool, DumpFailsWhenItsOutputCannotBeWritten)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(writeFile(path("default.qxskin"), defaultSkinFile()));
    // Writes to /dev/full fail with "no space left on device", which stands in for a full disk.
    const ToolRun run = qxskin({ "dump", path("default.qxskin") }, QStringLiteral("/dev/full"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Cannot write standard output: ")) << run.err.toStdString();
}

// The reader's limit on the decoded size of a skin holds in the tool as in the program: a 1.5 MB
// file of 33 pictures of 4000 x 4000 would take 2 GB.
TEST_F(QxSkinTool, SkinsOfHugePicturesAreNeitherDumpedNorPacked)
{
    // At 4 bytes a pixel one such picture takes 64,000,000 bytes, already above the 33,554,432
    // bytes of 32 MiB, so the error names the first picture, Back.
    const QByteArray huge = pictureValue("TPNGObject", blackPng(4000, 4000));
    ASSERT_TRUE(writeFile(path("huge.qxskin"), skinFile(skinOfPictures("Wielka", SkinPicture::Count, huge))));
    const ToolRun dump = qxskin({ "dump", path("huge.qxskin") });
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(dump.err.trimmed(), "Error reading TItemsCollectionItem.Back.Data: Picture is too large");

    // Nine pictures of 1024 x 1024 (4 MiB each) are over a skin's 32 MiB.
    ASSERT_TRUE(writeFile(path("big.png"), blackPng(1024, 1024)));
    QByteArray manifest = R"([{"Name": "Duża", "pictures": {)";
    // Eight of these pictures come to exactly 32 MiB and the ninth brings the sum to 36 MiB. All
    // nine keys name the same file, so the sum has to count each use of it.
    const char *names[]
        = { "Back", "HumourN", "HumourS", "HumourH", "HumourD", "InfoN", "InfoS", "InfoH", "InfoD" };
    // Comparing the pointers is enough to find the first name, because name is copied from the
    // same array; only that one gets no comma before it.
    for (const char *name : names)
        manifest += QByteArray(name == names[0] ? "" : ", ") + '"' + name + R"(": "big.png")";
    ASSERT_TRUE(writeFile(path("m.json"), manifest + "}}]"));
    // The manifest gives "big.png" without a folder and qxskin() sets no working directory, so
    // picture names are looked up beside the manifest.
    const ToolRun pack = qxskin({ "pack", path("m.json"), "-o", path("m.qxskin") });
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_TRUE(pack.err.contains("skin 1.pictures.")) << pack.err.toStdString();
    EXPECT_TRUE(pack.err.contains("is too large")) << pack.err.toStdString();
    // A refused pack must leave no output file behind.
    EXPECT_FALSE(QFile::exists(path("m.qxskin")));
}

TEST_F(QxSkinTool, UnpackThenPackGivesTheSameSkins)
{
    TItemsCollection original;
    ASSERT_TRUE(original.loadFromBytes(defaultSkinFile(), nullptr));
    // The second skin takes values the round trip could lose: a colour above 0x7FFFFFFF, a
    // negative position and a picture that the built-in skin lacks.
    TItemsCollectionItem &second = original.add();
    second.setName(QStringLiteral("Zimowa"));
    second.setColor(SkinColor::Date, 0x80000005);
    second.setPosX(SkinPosition::Close, -300);
    second.setPicture(SkinPicture::CloseD, solidImage(7, 5));
    ASSERT_TRUE(writeFile(path("two.qxskin"), writeSkinFile(original).value()));

    const ToolRun unpacked = qxskin({ "unpack", path("two.qxskin"), "-o", path("out") });
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err.toStdString();
    // File names start with the skin's number, counted from 1 as in the tool's messages, so equal
    // picture names of two skins do not collide.
    EXPECT_TRUE(QFile::exists(path("out/1-Back.png")));
    EXPECT_TRUE(QFile::exists(path("out/2-CloseD.png")));
    const ToolRun packed = qxskin({ "pack", path("out/manifest.json"), "-o", path("again.qxskin") });
    ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();

    TItemsCollection again;
    QString error;
    ASSERT_TRUE(again.loadFromFile(path("again.qxskin"), &error)) << error.toStdString();
    ASSERT_EQ(again.count(), 2);
    // The skins are compared as loaded, not the bytes of the two files, so a different encoding of
    // the same picture would pass.
    EXPECT_TRUE(again[0] == original[0]);
    EXPECT_TRUE(again[1] == original[1]);
}

TEST_F(QxSkinTool, PackRejectsABadManifest)
{
    const struct
    {
        QByteArray manifest;
        // A part of the expected message, looked for anywhere in the standard error. It holds the
        // path to the fault, such as skin 1.QXVer for the value 300, which is above 255.
        QByteArray error;
    } cases[] = {
        { "{", "unterminated object" },
        { "{}", "expected an array of skins" },
        { R"([{"Nmae": "x"}])", "skin 1.Nmae: unknown key" },
        { R"([{"positions": {"DisplayZ": 1}}])", "skin 1.positions.DisplayZ: unknown property" },
        { R"([{"QXVer": 300}])", "skin 1.QXVer: expected a whole number from 0 to 255" },
        { R"([{"colors": {"ColorDate": "clPink"}}])", "skin 1.colors.ColorDate: expected" },
        { R"([{"pictures": {"Back": "missing.png"}}])", "skin 1.pictures.Back: cannot read picture" },
    };
    // The cases share both file names. The manifest is overwritten each time, and the check for
    // m.qxskin means something only while no earlier case has created it.
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(path("m.json"), c.manifest));
        const ToolRun run = qxskin({ "pack", path("m.json"), "-o", path("m.qxskin") });
        EXPECT_EQ(run.exitCode, 1) << c.manifest.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("m.qxskin")));
    }
}
