// The skin file type on the desktop: mime package, desktop entry with its install action, the
// default application with the one it replaced, and the cache tools, all in a temporary home.
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "base/NativePath.h"
#include "core/platform/linux/XdgFileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rz;

namespace {

// The program path holds a space and the action name an ampersand, the two characters that need
// care when they are written to a desktop entry.
FileTypeInfo skinType(const QString &program = QStringLiteral("/opt/moje programy/rozbudzik"))
{
    return { QStringLiteral("qxskin"), QStringLiteral("Powłoka programu Rozbudzik!"),
        QStringLiteral("&Instaluj"), program, QStringLiteral("/install_skin"), QString(),
        QStringLiteral("Rozbudzik - zbiór powłok") };
}

// Registers into a temporary home and records the cache tools instead of starting them, so tests
// can check which ones would run, with what folder and in what order.
class FileTypeRegistrationTest : public testing::Test
{
protected:
    QString text(const QString &path) const { return QString::fromUtf8(test::readFile(path)); }
    QString mimeApps() const { return home.configHome() + QStringLiteral("/mimeapps.list"); }

    test::ScopedHome home;
    // Declared before the registration, whose callback appends to this list. The home stands first
    // because the registration takes its folders from it.
    QStringList toolRuns;
    // Each call is kept as one string, the tool's name and its arguments joined by spaces, and no
    // process starts.
    XdgFileTypeRegistration registration { home.dataHome(), home.configHome(),
        [this](const QString &tool, const QStringList &args) { toolRuns << tool + u' ' + args.join(u' '); } };
};

TEST_F(FileTypeRegistrationTest, WritesTheMimePackageTheEntryAndTheDefaultThenRebuildsTheCaches)
{
    registration.registerFileType(skinType());

    // The extension becomes part of the file names of both the package and the desktop entry,
    // while the mime type inside is a name of its own.
    const QString package = text(home.dataHome() + QStringLiteral("/mime/packages/rozbudzik-qxskin.xml"));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/othello\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Rozbudzik - zbiór powłok</comment>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.qxskin\"/>")));

    const QString entry = text(home.dataHome() + QStringLiteral("/applications/rozbudzik-qxskin.desktop"));
    // The quotes keep the path with its space one argument. The desktop puts the path of the
    // opened file in place of %f.
    const QString exec = QStringLiteral("Exec=\"/opt/moje programy/rozbudzik\" /install_skin %f\n");
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("Name=Powłoka programu Rozbudzik!\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/othello;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Actions=install;\n")));
    // The ampersand of the action name is dropped, since it marks a keyboard shortcut in menus and
    // would show as a plain character here.
    EXPECT_TRUE(entry.contains(QStringLiteral("[Desktop Action install]\nName=Instaluj\n") + exec));
    // The same command stands twice, in the main section and in the install action. Finding just
    // one would mean that either opening or the action had lost it.
    EXPECT_EQ(entry.count(exec), 2);
    // No application had the type before, so there is nothing to remember and the key is left out.
    EXPECT_FALSE(entry.contains(QLatin1String(XdgFileTypeRegistration::UndoKey)));

    EXPECT_EQ(text(mimeApps()),
        QStringLiteral("[Default Applications]\napplication/othello=rozbudzik-qxskin.desktop;\n"));
    // Each tool runs after the files it reads are in place and gets the folder it has to rebuild,
    // not the path of a single file.
    EXPECT_EQ(toolRuns,
        QStringList({ QStringLiteral("update-mime-database ") + home.dataHome() + QStringLiteral("/mime"),
            QStringLiteral("update-desktop-database ") + home.dataHome()
                + QStringLiteral("/applications") }));
}

TEST_F(FileTypeRegistrationTest, NothingWithoutExtensionOrTypeName)
{
    FileTypeInfo noExtension = skinType();
    noExtension.extension.clear();
    FileTypeInfo noName = skinType();
    noName.typeName.clear();
    FileTypeInfo outside = skinType();
    // The extension goes into file names, so one with path separators would lead out of the
    // folders meant for them. It is refused like an empty one.
    outside.extension = QStringLiteral("../../x");
    for (const FileTypeInfo &type : { noExtension, noName, outside })
        registration.registerFileType(type);
    // Not even an empty folder may be left behind, so hidden entries are counted too.
    EXPECT_TRUE(QDir(home.dataHome()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(QFile::exists(mimeApps()));
    EXPECT_TRUE(toolRuns.isEmpty());
}

TEST_F(FileTypeRegistrationTest, KeepsTheApplicationTheTypeHadBeforeOnceAndEveryOtherLine)
{
    // The type starts with two applications, between lines of other types and another section, so
    // a careless rewrite of the file would show.
    const QByteArray before = "[Added Associations]\n"
                              "text/plain=gedit.desktop;\n"
                              "\n"
                              "[Default Applications]\n"
                              "image/png=eog.desktop;\n"
                              "application/othello=archiwum.desktop;inny.desktop;\n"
                              "text/html=firefox.desktop;\n";
    ASSERT_TRUE(test::writeFile(mimeApps(), before));
    const QString entryPath = home.dataHome() + QStringLiteral("/applications/rozbudzik-qxskin.desktop");

    registration.registerFileType(skinType());
    // Of the two former applications the first, which is the actual default, is remembered.
    EXPECT_TRUE(text(entryPath).contains(QStringLiteral("X-Rozbudzik-UndoClass=archiwum.desktop\n")));
    // The expected text comes from the old one by a single replacement, so a change in the order,
    // the blank line or any other entry fails the test.
    const QString after = QString::fromUtf8(before).replace(
        QStringLiteral("archiwum.desktop;inny.desktop;"), QStringLiteral("rozbudzik-qxskin.desktop;"));
    EXPECT_EQ(text(mimeApps()), after);

    // The second registration finds itself as the default and keeps what the first one saved.
    registration.registerFileType(skinType());
    // Had the second run saved the default it found, the key would now name the program's own
    // entry and archiwum.desktop would be lost.
    EXPECT_TRUE(text(entryPath).contains(QStringLiteral("X-Rozbudzik-UndoClass=archiwum.desktop\n")));
    EXPECT_EQ(text(mimeApps()), after);
}

TEST_F(FileTypeRegistrationTest, AddsTheDefaultToAnExistingSectionAfterItsLastLine)
{
    // The blank line parts the two sections. The new entry must go above it, or it would no longer
    // sit directly under the last entry of its own section.
    ASSERT_TRUE(test::writeFile(
        mimeApps(), "[Default Applications]\nimage/png=eog.desktop;\n\n[Removed Associations]\n"));
    registration.registerFileType(skinType());
    EXPECT_EQ(text(mimeApps()),
        QStringLiteral(
            "[Default Applications]\nimage/png=eog.desktop;\napplication/othello=rozbudzik-qxskin.desktop;\n"
            "\n[Removed Associations]\n"));
}

TEST_F(FileTypeRegistrationTest, APieceThatCannotBeWrittenIsSkippedAndTheOthersStillRun)
{
    // A file where the mime packages folder belongs: the package cannot be written.
    ASSERT_TRUE(QDir().mkpath(home.dataHome() + QStringLiteral("/mime")));
    // With a plain file in the folder's place, the package has nowhere to go, whatever permissions
    // the user has.
    ASSERT_TRUE(test::writeFile(home.dataHome() + QStringLiteral("/mime/packages"), "not a folder"));

    registration.registerFileType(skinType());
    EXPECT_TRUE(QFile::exists(home.dataHome() + QStringLiteral("/applications/rozbudzik-qxskin.desktop")));
    EXPECT_TRUE(text(mimeApps()).contains(QStringLiteral("application/othello=rozbudzik-qxskin.desktop;")));
    // The mime database is not rebuilt, as no package was written for it. The desktop tool still
    // runs because its entry was.
    EXPECT_EQ(toolRuns,
        QStringList({ QStringLiteral("update-desktop-database ") + home.dataHome()
            + QStringLiteral("/applications") }));
}

// Nobody is told of a piece that could not be written (the registration runs beside the window's
// start): it is logged with its path, where before it was dropped.
TEST_F(FileTypeRegistrationTest, EachPieceThatCannotBeWrittenIsLogged)
{
    const QString package = home.dataHome() + QStringLiteral("/mime/packages/rozbudzik-qxskin.xml");
    const QString entry = home.dataHome() + QStringLiteral("/applications/rozbudzik-qxskin.desktop");
    for (const QString &blocked : { package, entry, mimeApps() }) {
        // A folder where the file belongs (written there by the round before).
        QFile::remove(blocked);
        // This makes the folder in the file's place and another one inside it, so the obstacle is
        // not even an empty folder.
        ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/x")));
        // A new capture for each round keeps the warnings of the earlier rounds out of the count.
        test::LogCapture log;
        registration.registerFileType(skinType());
        EXPECT_TRUE(log.warned("rozbudzik.app", blocked)) << blocked.toStdString();
        const auto entries = log.entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                      [](const auto &logged) { return logged.category == QLatin1String("rozbudzik.app"); }),
            1)
            << blocked.toStdString() << ": only the blocked piece fails";
        // The way must be free again before the next round, or two pieces would fail there and the
        // count of one would be wrong.
        ASSERT_TRUE(QDir(blocked).removeRecursively());
    }
}

// A cache tool that is installed but cannot be started is logged.
TEST(FileTypeRegistrationTools, AToolThatDoesNotStartIsLogged)
{
    QTemporaryDir bin;
    const QString tool = bin.filePath(QStringLiteral("update-mime-database"));
    // The script names an interpreter that does not exist. The file is found and has the right to
    // run, yet starting it fails, which is a different case from a tool that is not installed.
    ASSERT_TRUE(test::writeFile(tool, "#!/nonexistent/interpreter\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(tool).constData(), 0700), 0);
    const QByteArray path = qgetenv("PATH");
    // With the temporary folder as the whole search path, the broken tool is found and not a real
    // one of the system.
    qputenv("PATH", QFile::encodeName(bin.path()));
    test::LogCapture log;
    XdgFileTypeRegistration::runToolQuietly(QStringLiteral("update-mime-database"), { bin.path() });
    // Put back before the check, so the tests that follow find their programs whether or not this
    // one passes.
    qputenv("PATH", path);
    EXPECT_TRUE(log.warned("rozbudzik.app", tool));
}

// The real tool rebuilds the database of the data folder it was given, also of one named with
// bytes that are no UTF-8, which the program reaches through a descriptor of its own.
TEST(FileTypeRegistrationTools, TheRealMimeDatabaseOfTheTemporaryHomeKnowsSkinFiles)
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    test::ScopedHome home;
    // The octal 377 is the byte 0xFF, which occurs in no valid UTF-8 text. The folder is therefore
    // made with the system call, straight from the bytes.
    const QByteArray bytesData = QFile::encodeName(home.root()) + "/d\377";
    ASSERT_EQ(::mkdir(bytesData.constData(), 0700), 0);
    for (const QString &dataHome : { home.dataHome(), pathFromNative(bytesData) }) {
        // No callback is passed here, unlike in the fixture, so the real tools are started.
        XdgFileTypeRegistration registration(dataHome, home.configHome());
        registration.registerFileType(skinType());
        // The database is rebuilt beside the program, which does not wait for it.
        QString globs;
        // Looks every 50 ms for at most 10 seconds, that is 200 times, and stops as soon as the
        // pattern appears. A fixed wait would be slower or less reliable.
        for (int waited = 0; waited < 10000 && !globs.contains(QStringLiteral("*.qxskin")); waited += 50) {
            QThread::msleep(50);
            globs = QString::fromUtf8(test::readFile(dataHome + QStringLiteral("/mime/globs2")));
        }
        // A line of globs2 starts with a weight, as in 50:application/othello:*.qxskin, so the
        // check looks for the part behind it.
        EXPECT_TRUE(globs.contains(QStringLiteral("application/othello:*.qxskin")))
            << displayPath(dataHome).toStdString() << globs.toStdString();
    }
}

} // namespace
