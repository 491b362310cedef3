#include "EndsWithoutWaiting.h"
#include "FakeServices.h"
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "base/SaveFile.h"
#include "core/app/Settings.h"
#include "core/platform/ProgramPaths.h"
#include "core/platform/linux/DesktopAutostart.h"
#include "core/platform/linux/FileSettingsStore.h"
#include "core/platform/linux/LinuxMachineFacts.h"
#include "core/platform/linux/MemoryNavigationSound.h"
#include "core/platform/linux/ProcProcesses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rz;
using rz::test::endsWithoutWaiting;

namespace {

TEST(ProgramPaths, FollowTheXdgFolders)
{
    test::ScopedHome home;
    const ProgramPaths p = ProgramPaths::fromEnvironment();
    EXPECT_EQ(p.configFile, home.configHome() + "/Kalmora/QX/Config");
    EXPECT_EQ(p.serversFile, home.configHome() + "/Kalmora/QX/Servers");
    EXPECT_EQ(p.autostartFile, home.configHome() + "/autostart/rozbudzik.desktop");
    EXPECT_EQ(p.programFolder, home.dataHome() + "/rozbudzik/");
    EXPECT_TRUE(p.executableFolder.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(p.executableFile).isExecutable());

    // Unset or relative XDG values fall back to the folders under HOME.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "relative/data");
    const ProgramPaths fallback = ProgramPaths::fromEnvironment();
    EXPECT_EQ(fallback.configFile, home.root() + "/.config/Kalmora/QX/Config");
    EXPECT_EQ(fallback.programFolder, home.root() + "/.local/share/rozbudzik/");

    EXPECT_FALSE(QFileInfo::exists(fallback.programFolder)) << "created on first use only";
    fallback.ensureProgramFolder();
    EXPECT_TRUE(QFileInfo(fallback.programFolder).isDir());
}

// A home folder or an XDG folder named with bytes that are no UTF-8: the program's files go into
// that very folder, not into a new one named as Qt spells it.
TEST(ProgramPaths, FoldersThatAreNoUtf8AreTheUsersOwn)
{
    test::ScopedHome home;
    const QByteArray root = QFile::encodeName(home.root());
    ASSERT_EQ(::mkdir(root + "/h\377\376", 0700), 0);
    qunsetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", root + "/c\377");
    qputenv("HOME", root + "/h\377\376");
    const ProgramPaths p = ProgramPaths::fromEnvironment();
    ASSERT_TRUE(saveFileAtomically(p.ensureProgramFolder() + QStringLiteral("calendar.dat"), "notatki"));
    ASSERT_TRUE(saveFileAtomically(p.configFile, "ustawienia"));
    for (const char *file :
        { "/h\377\376/.local/share/rozbudzik/calendar.dat", "/c\377/Kalmora/QX/Config" }) {
        struct stat status;
        EXPECT_EQ(::stat(root + file, &status), 0) << file;
    }
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("/h\uFFFD\uFFFD")));
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("/c\uFFFD")));
}

// licenceFile() can take the existence check as a callable, so each row describes a whole disk as
// a list of paths. With the program in /opt/rz/bin/ and only the copy under /usr/share/doc
// present, the search has to pass over the file beside the program and the one under
// /opt/rz/share/doc before it settles on the system's. If nothing exists, the path beside the
// program is returned all the same.
TEST(ProgramPaths, LicenceBesideTheProgramFirstThenInTheInstalledThenInTheSystemsDocumentation)
{
    struct Case
    {
        const char *name;
        const char *folder;
        // The only paths for which the check below answers yes.
        QStringList existing;
        const char *expected;
    };
    const Case cases[] = {
        { "build tree", "/src/build/bin/", { "/src/build/bin/licencja.txt" }, "/src/build/bin/licencja.txt" },
        { "beside wins", "/usr/bin/", { "/usr/bin/licencja.txt", "/usr/share/doc/rozbudzik/licencja.txt" },
            "/usr/bin/licencja.txt" },
        { "package", "/usr/bin/", { "/usr/share/doc/rozbudzik/licencja.txt" },
            "/usr/share/doc/rozbudzik/licencja.txt" },
        { "other prefix", "/opt/rz/bin/", { "/opt/rz/share/doc/rozbudzik/licencja.txt" },
            "/opt/rz/share/doc/rozbudzik/licencja.txt" },
        { "own prefix before the system's", "/opt/rz/bin/",
            { "/opt/rz/share/doc/rozbudzik/licencja.txt", "/usr/share/doc/rozbudzik/licencja.txt" },
            "/opt/rz/share/doc/rozbudzik/licencja.txt" },
        { "system documentation", "/opt/rz/bin/", { "/usr/share/doc/rozbudzik/licencja.txt" },
            "/usr/share/doc/rozbudzik/licencja.txt" },
        { "none: beside, to fail as before", "/usr/bin/", {}, "/usr/bin/licencja.txt" },
    };
    for (const Case &c : cases) {
        ProgramPaths paths;
        paths.executableFolder = QString::fromUtf8(c.folder);
        QStringList asked;
        const QString found = paths.licenceFile([&](const QString &path) {
            asked << path;
            return c.existing.contains(path);
        });
        EXPECT_EQ(found, QString::fromUtf8(c.expected)) << c.name;
        // Each path that was tried must be absolute and already tidy: asking for
        // /usr/bin/../share/doc/rozbudzik/licencja.txt would fail here even though it names the
        // right file.
        for (const QString &path : asked)
            EXPECT_TRUE(QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path)
                << c.name << path.toStdString();
    }

    // The real look-up finds the copy the build puts beside the programs.
    const QString binDir = test::binDir();
    // An empty folder name skips the check on the real disk; the table above has been tested
    // either way.
    if (!binDir.isEmpty()) {
        ProgramPaths built;
        built.executableFolder = binDir + u'/';
        EXPECT_TRUE(QFileInfo(built.licenceFile()).isFile()) << built.licenceFile().toStdString();
    }
}

TEST(FileSettingsStore, ReadsWritesAndRemovesTheValue)
{
    test::ScopedHome home;
    const QString path = home.configHome() + "/Kalmora/QX/Config";
    FileSettingsStore store(path);
    EXPECT_FALSE(store.read().has_value());
    EXPECT_TRUE(store.remove()) << "nothing to remove is fine";

    const QByteArray record(157, '\x1e');
    ASSERT_TRUE(store.write(record)) << "creates the folders";
    EXPECT_EQ(store.read().value(), record);
    EXPECT_EQ(QFileInfo(path).size(), 157);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList { "Config" })
        << "no temporary file left beside it";

    ASSERT_TRUE(store.remove());
    EXPECT_FALSE(store.read().has_value());
}

// The file holds 1048576 bytes. The store has to return something, but less than the whole, and
// not 157 bytes either, the length the other tests here use for a record, so that a cut-off read
// can't be taken for one.
TEST(FileSettingsStore, HugeFileIsNotReadWhole)
{
    test::ScopedHome home;
    const QString path = home.root() + "/Config";
    ASSERT_TRUE(test::writeFile(path, QByteArray(1 << 20, 'x')));
    const auto bytes = FileSettingsStore(path).read();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->size(), 157);
    EXPECT_LT(bytes->size(), 1 << 20);
}

// A write in the background is finished by whatever the store does next, its going away included,
// so the record on disk is always the one of the last call.
TEST(FileSettingsStore, BackgroundWriteTakesEffectInCallOrder)
{
    // The two records differ in every byte, so what is found on disk tells which call had the last
    // word.
    const QByteArray first(157, '\x01');
    const QByteArray second(157, '\x02');
    struct Case
    {
        const char *name;
        // What is done with the store right after the background write was asked for, while that
        // write may still be under way.
        std::function<void(FileSettingsStore &)> then;
        // No value means that no record may be left at the end.
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        { "store goes away", [](FileSettingsStore &) {}, first },
        { "read back", [&](FileSettingsStore &s) { EXPECT_EQ(s.read(), first); }, first },
        { "written over", [&](FileSettingsStore &s) { EXPECT_TRUE(s.write(second)); }, second },
        { "second in the background", [&](FileSettingsStore &s) { s.writeInBackground(second); }, second },
        { "removed", [](FileSettingsStore &s) { EXPECT_TRUE(s.remove()); }, std::nullopt },
    };
    for (const Case &c : cases) {
        test::ScopedHome home;
        const QString path = home.configHome() + "/Kalmora/QX/Config";
        {
            // The inner block destroys the store before the file is looked at. The check after it
            // uses a fresh store, so it sees only what reached the disk, and a destructor that
            // dropped a pending write would fail the first case.
            FileSettingsStore store(path);
            store.writeInBackground(first);
            c.then(store);
        }
        EXPECT_EQ(FileSettingsStore(path).read(), c.expected) << c.name;
        // At most one file rather than exactly one, because the "removed" case leaves the folder
        // without any.
        EXPECT_LE(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 1)
            << c.name << ": no temporary file left beside it";
    }
}

// Opening a pipe for reading normally waits until someone opens it for writing, which is why the
// read runs under a time limit. Each kind of entry gets a folder of its own, so the name Config is
// free every time.
TEST(FileSettingsStore, AnythingButARegularFileReadsAsNoRecordWithoutBlocking)
{
    const struct
    {
        const char *what;
        std::function<bool(const QByteArray &)> make;
    } cases[] = {
        { "pipe", [](const QByteArray &p) { return ::mkfifo(p.constData(), 0600) == 0; } },
        { "folder", [](const QByteArray &p) { return ::mkdir(p.constData(), 0700) == 0; } },
        { "socket",
            [](const QByteArray &p) {
                // Zeroed first, so the path copied in below is followed by a null byte.
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                // The comparison is >= and not > to keep one byte for that terminator: a sun_path
                // of 108 bytes takes a path of 107 at most.
                if (std::size_t(p.size()) >= sizeof(address.sun_path))
                    return false;
                std::memcpy(address.sun_path, p.constData(), std::size_t(p.size()));
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // bind creates the socket's entry in the folder, and closing the descriptor
                // doesn't remove it, so the store still finds it there.
                const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
                ::close(fd);
                return bound;
            } },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir(QStringLiteral("/tmp/rz-XXXXXX")); // short enough for a socket's path
        const QString path = dir.path() + "/Config";
        ASSERT_TRUE(c.make(QFile::encodeName(path))) << c.what;
        FileSettingsStore store(path);
        // Filled on the other thread and looked at only after endsWithoutWaiting returns, when
        // that thread has finished.
        std::optional<QByteArray> bytes;
        EXPECT_TRUE(endsWithoutWaiting([&] { bytes = store.read(); }, path)) << c.what;
        EXPECT_FALSE(bytes.has_value()) << c.what;
    }
}

// The pipe counts as no record, so loadSettings falls back to the creation values and stores them.
// That write has to put a regular file where the pipe was; pushing the bytes into the pipe would
// leave nothing to read back.
TEST(FileSettingsStore, StartWithAPipeInPlaceOfTheRecordGetsANewRecordInItsPlace)
{
    test::ScopedHome home;
    const QString path = home.configHome() + "/Kalmora/QX/Config";
    // mkfifo doesn't create missing folders, and the store hasn't written anything yet that would
    // have made them.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FileSettingsStore store(path);
    AppState state;
    test::FakeClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    MemoryNavigationSound sound;
    ASSERT_TRUE(endsWithoutWaiting([&] { loadSettings(state, store, sound, clock); }, path))
        << "the start waits on the pipe";
    EXPECT_EQ(state.settings.newsIndex(), 1) << "creation values";
    EXPECT_EQ(store.read(), state.settings.toBytes());
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// Mode 0500 on the folder forbids adding, renaming or deleting entries, but the file Config keeps
// its own write permission. A store that overwrote the file in place would therefore succeed here
// and fail the test, as would one that damaged the old record on its way to the error.
TEST(FileSettingsStore, UnwritableFolderFailsAndKeepsTheOldRecord)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through folder permissions";
    test::ScopedHome home;
    const QString folder = home.configHome() + "/Kalmora/QX";
    FileSettingsStore store(folder + "/Config");
    ASSERT_TRUE(store.write(QByteArray(157, 'a')));
    ::chmod(QFile::encodeName(folder).constData(), 0500);
    EXPECT_FALSE(store.write(QByteArray(157, 'b')));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(store.read().value(), QByteArray(157, 'a'));
}

// Nobody waits for a background write, so its failure is logged with the reason: before, it was
// dropped and the record of the day's start was lost without a trace.
TEST(FileSettingsStore, FailedBackgroundWriteIsLogged)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("Kalmora");
    ASSERT_TRUE(test::writeFile(blocker, "not a folder"));
    const QString path = blocker + "/QX/Config";
    for (const bool readAfter : { true, false }) {
        test::LogCapture log;
        {
            FileSettingsStore store(path);
            store.writeInBackground(QByteArray(157, 'a'));
            if (readAfter) {
                EXPECT_EQ(store.read(), std::nullopt);
            }
        }
        EXPECT_TRUE(log.warned("rozbudzik.app", path)) << (readAfter ? "read after" : "store gone");
    }
}

// In every row the program is put in double quotes, while an argument gets them only if it needs
// them: /t=07:05 stays bare, "a b" is quoted, and an empty argument becomes "" so that it isn't
// lost. Inside the quotes a backslash goes before a double quote, dollar sign, backtick or
// backslash. A percent sign is doubled with or without quotes, as 50% turning into 50%% shows.
TEST(DesktopAutostart, ExecLineQuotesAsTheDesktopEntryRulesSay)
{
    const struct
    {
        QString program;
        QStringList args;
        QString exec;
    } cases[] = {
        { "/usr/bin/rozbudzik", { "/auto" }, R"("/usr/bin/rozbudzik" /auto)" },
        { "/opt/Mój Program/startplan", { "/t=07:05" }, R"("/opt/Mój Program/startplan" /t=07:05)" },
        { R"(/opt/a"b$c`d\e/x)", {}, R"("/opt/a\"b\$c\`d\\e/x")" },
        { "/opt/100%/x", { "50%" }, R"("/opt/100%%/x" 50%%)" },
        { "/x", { "a b", "" }, R"("/x" "a b" "")" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopAutostart::execLine(c.program, c.args), c.exec) << c.program.toStdString();
}

TEST(DesktopAutostart, WritesAndRemovesTheEntry)
{
    test::ScopedHome home;
    const QString path = home.configHome() + "/autostart/rozbudzik.desktop";
    DesktopAutostart autostart(path);
    ASSERT_TRUE(autostart.setCommand("/opt/Mój Program/startplan", { "/t=07:05" }));
    const QString entry = QString::fromUtf8(test::readFile(path));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nName=Rozbudzik!\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Mój Program/startplan\" /t=07:05\n"));

    // A backslash in the Exec value is escaped once more as a desktop entry string.
    ASSERT_TRUE(autostart.setCommand("/opt/a\\b", {}));
    // The path holds one backslash. Quoting for Exec makes it two and escaping the entry's string
    // makes it four, which the literal here spells as eight.
    EXPECT_TRUE(test::readFile(path).contains("\nExec=\"/opt/a\\\\\\\\b\"\n"));

    ASSERT_TRUE(autostart.remove());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(autostart.remove());
}

// A process of this test under a name nobody else uses: a copy of sleep.
struct NamedSleeper
{
    QString path;
    // -1 while there is no child to look after: before the fork, after a failed one, and once
    // endedBy has collected the process.
    pid_t pid = -1;

    NamedSleeper(const QString &folder, const QString &name)
    {
        path = folder + "/" + name;
        QFile::copy(QStandardPaths::findExecutable("sleep"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pid = ::fork();
        // The child either turns into the copy of sleep or leaves through _exit, so it never comes
        // back into the test run. The copy ends by itself after 30 seconds at the latest.
        if (pid == 0) {
            const QByteArray p = QFile::encodeName(path);
            ::execl(p.constData(), p.constData(), "30", static_cast<char *>(nullptr));
            ::_exit(127);
        }
    }
    ~NamedSleeper()
    {
        // The check matters: with a pid of -1, kill would send SIGKILL to every process this user
        // may signal. The wait afterwards keeps the killed child from staying behind as a zombie.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Waits for the process to end; returns the signal that ended it, 0 if it is still running.
    int endedBy(int waitMs)
    {
        QElapsedTimer timer;
        timer.start();
        // The state is asked for at least once, even with a wait of 0 ms.
        do {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // The process has been collected and its number may be given to another one, so
                // the destructor must not signal it any more.
                pid = -1;
                // -1 stands for an ordinary exit, for instance when sleep ran to its end or exec
                // failed with 127.
                return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
            }
            QThread::msleep(10);
        } while (timer.elapsed() < waitMs);
        return 0;
    }
};

// Until exec has happened, the child is still the test program and a search by name could miss it.
// The link in /proc shows the resolved path, so the comparison needs the canonical one too. It
// gives up silently after 200 rounds of 5 ms, about a second.
void waitForExec(const NamedSleeper &p)
{
    const QString exe = QStringLiteral("/proc/%1/exe").arg(p.pid);
    for (int i = 0; i < 200 && QFile::symLinkTarget(exe) != QFileInfo(p.path).canonicalFilePath(); ++i)
        QThread::msleep(5);
}

TEST(ProcProcesses, TerminatesEveryProcessOfThatNameAndNoOther)
{
    test::ScopedHome home;
    // The name has 16 characters, "rz-test-" and 8 hex digits, while /proc/<pid>/comm keeps only
    // 15. There the first process and the bystander look the same, so that field alone can't tell
    // them apart.
    const QString name = "rz-test-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    NamedSleeper first(home.root(), name);
    QDir().mkpath(home.root() + "/other");
    NamedSleeper second(home.root() + "/other", name.toUpper());
    NamedSleeper bystander(home.root(), name + "-x");
    for (auto *p : { &first, &second, &bystander })
        waitForExec(*p);

    ProcProcesses processes;
    EXPECT_TRUE(processes.terminateByName(name));
    // endedBy returns the signal itself, so this also proves that the process was asked to end
    // with SIGTERM and not killed outright.
    EXPECT_EQ(first.endedBy(5000), SIGTERM);
    EXPECT_EQ(second.endedBy(5000), SIGTERM) << "letter case ignored";
    EXPECT_EQ(bystander.endedBy(200), 0) << "another name survives";
    EXPECT_FALSE(processes.terminateByName(name)) << "none left";
}

TEST(ProcProcesses, StartsDetachedWithArgumentsAndNoShell)
{
    test::ScopedHome home;
    const QString out = home.root() + "/args";
    const QString script = home.root() + "/rec ord";
    // The script writes each argument followed by a bar into a file named after itself. The space
    // in its name and the argument "$(x) ;" would both come out changed if a shell got to see the
    // command line.
    ASSERT_TRUE(test::writeFile(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProcProcesses processes;
    ASSERT_TRUE(processes.startDetached(script, { "/t=07:05", "/auto", "$(x) ;" }));
    QString recorded;
    // The detached script runs on its own time, so its output is polled for up to 500 rounds of 10
    // ms, about 5 seconds.
    for (int i = 0; i < 500 && recorded.isEmpty(); ++i) {
        QThread::msleep(10);
        recorded = QString::fromUtf8(test::readFile(script + ".out"));
    }
    EXPECT_EQ(recorded, "/t=07:05|/auto|$(x) ;|");
    EXPECT_FALSE(processes.startDetached(home.root() + "/missing", {}));
}

TEST(LinuxMachineFacts, ReadsTheMachineIdAndTheKernelVersion)
{
    test::ScopedHome home;
    ASSERT_TRUE(test::writeFile(home.root() + "/machine-id", "abcdef0123456789\n"));
    LinuxMachineFacts facts(home.root() + "/machine-id");
    EXPECT_EQ(facts.productId(), QByteArray("abcdef0123456789"));
    EXPECT_EQ(LinuxMachineFacts(home.root() + "/none").productId(), QByteArray());
    EXPECT_FALSE(facts.hostName().isEmpty());
    EXPECT_GT(facts.systemVolumeSize(), 0);
    EXPECT_FALSE(facts.userName().isEmpty());
    EXPECT_GE(facts.versionMajor(), 3);

    // A home folder whose name is no UTF-8 is still found on its disk.
    const QByteArray bytesHome = QFile::encodeName(home.root()) + "/h\377";
    ASSERT_EQ(::mkdir(bytesHome.constData(), 0700), 0);
    qputenv("HOME", bytesHome);
    EXPECT_GT(facts.systemVolumeSize(), 0);
}

} // namespace
