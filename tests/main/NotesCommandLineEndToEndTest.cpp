// Runs the real program the way a script does, importing an iCalendar file into the notes file and
// exporting it again: no window, no settings, no autostart entry, nothing but the two files.
#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "core/notes/NotesFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace rz;

namespace {

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// beforeStart runs in the child between fork and exec.
ProgramRun run(const QString &program, const QStringList &arguments, std::function<void()> beforeStart = {})
{
    QProcess process;
    if (beforeStart)
        process.setChildProcessModifier(beforeStart);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Creating a window or an application object would fail on this platform name.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Warsaw"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProgramRun rozbudzik(const QStringList &arguments, std::function<void()> beforeStart = {})
{
    return run(test::binDir() + QStringLiteral("/rozbudzik"), arguments, std::move(beforeStart));
}

const QByteArray OneEvent
    = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
      "BEGIN:VEVENT\r\nUID:1@example.org\r\nDTSTART;VALUE=DATE:19800305\r\n"
      "RRULE:FREQ=YEARLY\r\nCATEGORIES:BIRTHDAY\r\nSUMMARY:Jan Kowalski\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";

TEST(NotesCommandLineEndToEnd, ImportAndExportTouchOnlyTheNotesFileAndTheGivenFile)
{
    if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    test::ScopedHome home;
    const QString ics = home.root() + QStringLiteral("/urodziny.ics");
    ASSERT_TRUE(test::writeFile(ics,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
        "BEGIN:VEVENT\r\nUID:1@example.org\r\nDTSTART;VALUE=DATE:19800305\r\nRRULE:FREQ=YEARLY\r\n"
        "CATEGORIES:BIRTHDAY\r\nSUMMARY:Jan Kowalski\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2@example.org\r\nDTSTART;TZID=America/New_York:20300701T220000\r\n"
        "SUMMARY:Rozmowa z Nowym Jorkiem\r\nDESCRIPTION:Pokój 2\\nPiętro 3\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n"));

    const ProgramRun imported = rozbudzik({ QStringLiteral("--import-notes"), ics });
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.startsWith(QStringLiteral("Dodane notatki: 2\n"))) << imported.out.toStdString();
    const QString notesFile = home.dataHome() + QStringLiteral("/rozbudzik/calendar.dat");
    const std::vector<NoteRecord> notes = readNoteRecords(test::readFile(notesFile));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].title(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(notes[0].eventType(), ntBirthday);
    EXPECT_EQ(notes[0].date(), QDate(1980, 3, 5));
    EXPECT_EQ(notes[1].title(), QStringLiteral("Rozmowa z Nowym Jorkiem"));
    EXPECT_EQ(notes[1].eventType(), ntEvent);
    EXPECT_EQ(notes[1].date(), QDate(2030, 7, 2)) << "22:00 in New York is 04:00 the next day in Warsaw";
    EXPECT_EQ(notes[1].description(), QStringLiteral("Pokój 2\r\nPiętro 3"));

    const ProgramRun again = rozbudzik({ QStringLiteral("--import-notes"), ics });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("Dodane notatki: 0\n"))) << again.out.toStdString();

    const QString exportedFile = home.root() + QStringLiteral("/eksport.ics");
    const ProgramRun exported = rozbudzik({ QStringLiteral("--export-notes"), exportedFile });
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.startsWith(QStringLiteral("Wyeksportowane notatki: 2\n")))
        << exported.out.toStdString();
    const QByteArray text = test::readFile(exportedFile);
    EXPECT_TRUE(text.contains("SUMMARY:Rozmowa z Nowym Jorkiem\r\n"));
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20300702\r\n"));

    const ProgramRun wrong = rozbudzik({ QStringLiteral("--import-notes") });
    EXPECT_EQ(wrong.exitCode, 2);

    EXPECT_EQ(filesUnder(home.configHome()), QStringList {}) << "no settings file, no autostart entry";
    EXPECT_EQ(filesUnder(home.dataHome()), QStringList { QStringLiteral("rozbudzik/calendar.dat") });
    EXPECT_EQ(filesUnder(home.root()),
        (QStringList { QStringLiteral("data/rozbudzik/calendar.dat"), QStringLiteral("eksport.ics"),
            QStringLiteral("urodziny.ics") }));
}

// An import onto a full disk: the notes are not saved, the command says so and fails, and the notes
// file keeps every byte it had. The disk is a real small one (tmpfs in a mount namespace of the
// test's own) where the machine allows it, and in any case the notes file's size limit of the
// process (RLIMIT_FSIZE), which fails a write after that many bytes as a full disk does.
TEST(NotesCommandLineEndToEnd, ImportOntoAFullDiskFailsAndKeepsTheNotesFile)
{
    if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    test::ScopedHome home;
    const QString ics = home.root() + QStringLiteral("/urodziny.ics");
    ASSERT_TRUE(test::writeFile(ics, OneEvent));
    const QString notesFile = home.dataHome() + QStringLiteral("/rozbudzik/calendar.dat");
    // Two notes already there: the import would make 828 bytes of them.
    const QByteArray notes
        = test::makeNote(ntMeeting, QStringLiteral("Zebranie"), QDate(2031, 1, 2)).toBytes()
        + test::makeNote(ntBirthday, QStringLiteral("Ala"), QDate(1990, 2, 3)).toBytes();
    ASSERT_TRUE(test::writeFile(notesFile, notes));

    const ProgramRun limited = rozbudzik({ QStringLiteral("--import-notes"), ics }, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 700, 700 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(limited.exitCode, 1) << limited.out.toStdString();
    EXPECT_TRUE(limited.err.contains(QStringLiteral("Nie można zapisać pliku notatek")))
        << limited.err.toStdString();
    EXPECT_FALSE(limited.out.contains(QStringLiteral("Dodane notatki"))) << limited.out.toStdString();
    EXPECT_EQ(test::readFile(notesFile), notes);
    EXPECT_EQ(filesUnder(home.dataHome()), QStringList { QStringLiteral("rozbudzik/calendar.dat") })
        << "no temporary file left";

    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare: no full disk of the test's own";
    const QString disk = home.root() + QStringLiteral("/disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    // A mount namespace with a tmpfs of its own is what the full disk needs; a plain chroot, for
    // one, refuses it.
    const ProgramRun probe = run(unshare,
        { QStringLiteral("-m"), QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
            QStringLiteral("-o"), QStringLiteral("size=4k"), QStringLiteral("tmpfs"), disk });
    if (probe.exitCode != 0)
        GTEST_SKIP() << "no tmpfs of the test's own here: " << probe.err.toStdString();
    // In the namespace: a 256 KiB tmpfs as the home folder, the notes file in it, the rest of the
    // disk filled, then the import; the script prints whether the notes file kept its bytes.
    ASSERT_TRUE(test::writeFile(home.root() + QStringLiteral("/seed.dat"), notes));
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=256k tmpfs \"$0\" || exit 78\n"
        "mkdir -p \"$0/data/rozbudzik\" && cp \"$1\" \"$0/data/rozbudzik/calendar.dat\" || exit 78\n"
        "dd if=/dev/zero of=\"$0/fill\" bs=4096 2>/dev/null\n"
        "HOME=\"$0\" XDG_DATA_HOME=\"$0/data\" XDG_CONFIG_HOME=\"$0/config\" \"$2\" --import-notes \"$3\"\n"
        "code=$?\n"
        "cmp -s \"$1\" \"$0/data/rozbudzik/calendar.dat\" && echo NOTES-KEPT\n"
        "ls -A \"$0/data/rozbudzik\"\n"
        "exit $code\n");
    const ProgramRun full = run(unshare,
        { QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script, disk,
            home.root() + QStringLiteral("/seed.dat"), test::binDir() + QStringLiteral("/rozbudzik"), ics });
    EXPECT_EQ(full.exitCode, 1) << full.out.toStdString() << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("Nie można zapisać pliku notatek")))
        << full.err.toStdString();
    EXPECT_TRUE(full.out.contains(QStringLiteral("NOTES-KEPT"))) << full.out.toStdString();
    EXPECT_TRUE(full.out.endsWith(QStringLiteral("calendar.dat\n")))
        << "nothing else beside it: " << full.out.toStdString();
}

// Exporting into a pipe, a device or a link to one never puts a regular file in its place. The
// device is a node of the test's own: a test of this must never point at the system's.
TEST(NotesCommandLineEndToEnd, ExportNeverReplacesWhatIsNoRegularFile)
{
    if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    test::ScopedHome home;
    const QString fifo = home.root() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = home.root() + QStringLiteral("/device");
    const bool haveDevice
        = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const QString link = home.root() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(haveDevice ? device : fifo, link));
    for (const QString &target : { fifo, link }) {
        const ProgramRun exported = rozbudzik({ QStringLiteral("--export-notes"), target });
        EXPECT_EQ(exported.exitCode, 1) << target.toStdString();
        EXPECT_TRUE(exported.err.contains(QStringLiteral("nie jest zwykły plik")))
            << exported.err.toStdString();
    }
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    if (haveDevice) {
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
}

} // namespace
