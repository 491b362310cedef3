// Runs the real program the way a script does, importing an iCalendar file into the notes file and
// exporting it again: no window, no settings, no autostart entry, nothing but the two files.
#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "core/notes/NotesFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// An import of one event into a home folder of the test's own; skipped when the program is not built.
class OneEventImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
            GTEST_SKIP() << "rozbudzik not built";
        ASSERT_TRUE(test::writeFile(ics, OneEvent));
    }

    test::ScopedHome home;
    const QString ics = home.root() + QStringLiteral("/urodziny.ics");
    const QString notesFile = home.dataHome() + QStringLiteral("/rozbudzik/calendar.dat");
};

// An iCalendar file of count yearly birthdays titled prefix and a number.
QByteArray birthdays(const char *prefix, int count)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n";
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1-%2@example.org\r\nDTSTART;VALUE=DATE:1980%3%4\r\n"
                               "RRULE:FREQ=YEARLY\r\nCATEGORIES:BIRTHDAY\r\nSUMMARY:%1 %2\r\nEND:VEVENT\r\n")
                    .arg(QLatin1StringView(prefix))
                    .arg(i)
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    return text + "END:VCALENDAR\r\n";
}

// Two imports started at once, round after round, into no notes file and into one of ten notes:
// every round ends with every note of both files and of the old file, and each import says what it
// added. The second writer waits for the first and takes in what it wrote.
TEST(NotesCommandLineEndToEnd, ImportsRunningAtOnceKeepEachOthersNotes)
{
    if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    test::ScopedHome home;
    const QString first = home.root() + QStringLiteral("/a.ics");
    const QString second = home.root() + QStringLiteral("/b.ics");
    ASSERT_TRUE(test::writeFile(first, birthdays("A", 200)));
    ASSERT_TRUE(test::writeFile(second, birthdays("B", 200)));
    QByteArray tenNotes;
    for (int i = 0; i < 10; ++i)
        tenNotes += test::makeNote(ntMeeting, QStringLiteral("Zebranie %1").arg(i), QDate(2031, 1, i + 1))
                        .toBytes();
    const QString notesFile = home.dataHome() + QStringLiteral("/rozbudzik/calendar.dat");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));

    constexpr int Rounds = 20;
    int lost = 0;
    for (int round = 0; round < Rounds; ++round) {
        const bool withOldNotes = round % 2 == 1;
        QFile::remove(notesFile);
        if (withOldNotes)
            ASSERT_TRUE(test::writeFile(notesFile, tenNotes));
        QProcess a;
        QProcess b;
        for (QProcess *p : { &a, &b })
            p->setProcessEnvironment(env);
        a.start(test::binDir() + QStringLiteral("/rozbudzik"), { QStringLiteral("--import-notes"), first });
        b.start(test::binDir() + QStringLiteral("/rozbudzik"), { QStringLiteral("--import-notes"), second });
        for (QProcess *p : { &a, &b }) {
            ASSERT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            EXPECT_TRUE(p->readAllStandardOutput().startsWith("Dodane notatki: 200\n")) << round;
        }
        const qsizetype notes = test::readFile(notesFile).size() / qsizetype(NoteRecord::Size);
        const qsizetype expected = withOldNotes ? 410 : 400;
        if (notes != expected)
            ++lost;
        EXPECT_EQ(notes, expected) << "round " << round;
    }
    EXPECT_EQ(lost, 0) << "rounds of " << Rounds << " that lost notes";
    EXPECT_EQ(filesUnder(home.dataHome()), QStringList { QStringLiteral("rozbudzik/calendar.dat") })
        << "no lock file left";
}

// An import that finds another writer holding the notes file's lock longer than it waits says so
// and changes nothing.
TEST_F(OneEventImport, ImportThatCannotGetTheLockChangesNothing)
{
    const QByteArray notes
        = test::makeNote(ntMeeting, QStringLiteral("Zebranie"), QDate(2031, 1, 2)).toBytes();
    ASSERT_TRUE(test::writeFile(notesFile, notes));
    QLockFile held(notesFile + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock());

    const ProgramRun imported = rozbudzik({ QStringLiteral("--import-notes"), ics });
    EXPECT_EQ(imported.exitCode, 1) << imported.out.toStdString();
    EXPECT_TRUE(imported.err.contains(QStringLiteral("inny program zapisuje go w tej chwili")))
        << imported.err.toStdString();
    EXPECT_FALSE(imported.out.contains(QStringLiteral("Dodane notatki"))) << imported.out.toStdString();
    EXPECT_EQ(test::readFile(notesFile), notes);
}

// A notes file that is a link to a short file of something else: the import refuses it as no notes
// file, and the file it leads to keeps its bytes.
TEST_F(OneEventImport, ImportNeverWritesThroughALinkToAShortFile)
{
    const QString precious = home.root() + QStringLiteral("/precious.txt");
    ASSERT_TRUE(test::writeFile(precious, "precious\n"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(notesFile).absolutePath()));
    ASSERT_TRUE(QFile::link(precious, notesFile));

    const ProgramRun imported = rozbudzik({ QStringLiteral("--import-notes"), ics });
    EXPECT_EQ(imported.exitCode, 1) << imported.out.toStdString();
    EXPECT_TRUE(imported.err.contains(QStringLiteral("jest uszkodzony"))) << imported.err.toStdString();
    EXPECT_EQ(test::readFile(precious), QByteArray("precious\n"));
    EXPECT_TRUE(QFileInfo(notesFile).isSymLink());
}

// What stands in the way of a save is told as it is: a folder where the notes file should be, and
// a read-only data folder (checked as an ordinary user, also when the test runs as root: the
// program runs with the capabilities that let root write anywhere taken out of its bounding set).
TEST_F(OneEventImport, WhatStopsTheSaveIsToldInTheProgramsWords)
{
    const QString folder = home.dataHome() + QStringLiteral("/rozbudzik");

    ASSERT_TRUE(QDir().mkpath(notesFile));
    const ProgramRun folderInPlace = rozbudzik({ QStringLiteral("--import-notes"), ics });
    EXPECT_EQ(folderInPlace.exitCode, 1);
    EXPECT_EQ(folderInPlace.err,
        QStringLiteral("W miejscu pliku notatek %1 jest folder; nic nie zmieniono.\n").arg(notesFile));
    ASSERT_TRUE(QDir(notesFile).removeRecursively());

    const QByteArray notes
        = test::makeNote(ntMeeting, QStringLiteral("Zebranie"), QDate(2031, 1, 2)).toBytes();
    ASSERT_TRUE(test::writeFile(notesFile, notes));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const ProgramRun readOnly = ::getuid() != 0 ? rozbudzik({ QStringLiteral("--import-notes"), ics })
        : setpriv.isEmpty()
        ? ProgramRun {}
        : run(setpriv,
            { QStringLiteral("--bounding-set"), QStringLiteral("-dac_override,-dac_read_search"),
                test::binDir() + QStringLiteral("/rozbudzik"), QStringLiteral("--import-notes"), ics });
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (readOnly.exitCode == -1)
        GTEST_SKIP() << "no way to run the program without root's file permissions";
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_EQ(readOnly.err,
        QStringLiteral(
            "Nie można zapisać pliku notatek %1 (folder %2 jest tylko do odczytu); nic nie zmieniono.\n")
            .arg(notesFile, folder));
    EXPECT_EQ(test::readFile(notesFile), notes);
}

// A home folder, an iCalendar file and an export named with bytes that are no UTF-8: the notes go
// into that home folder, the import reads that file and the export writes that name, and nothing is
// made under a name of U+FFFD. The names are made by the shell from octal escapes, since QProcess
// passes only text.
TEST(NotesCommandLineEndToEnd, PathsThatAreNoUtf8AreTakenAsTheirBytes)
{
    if (!QFileInfo(test::binDir() + QStringLiteral("/rozbudzik")).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    test::ScopedHome home;
    const QByteArray root = QFile::encodeName(home.root());
    ASSERT_EQ(::mkdir(root + "/h\377\376", 0700), 0);
    ASSERT_TRUE(test::writeFile(home.root() + QStringLiteral("/seed.ics"), OneEvent));
    const QString script = QStringLiteral("cd \"$0\" || exit 70\n"
                                          "cp seed.ics \"$(printf 'e\\377.ics')\" || exit 71\n"
                                          "export HOME=\"$0/$(printf 'h\\377\\376')\"\n"
                                          "unset XDG_DATA_HOME XDG_CONFIG_HOME\n"
                                          "\"$1\" --import-notes \"$(printf 'e\\377.ics')\" || exit 72\n"
                                          "\"$1\" --export-notes \"$(printf 'o\\377.ics')\" || exit 73\n");
    const ProgramRun ran = run(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), script, home.root(), test::binDir() + QStringLiteral("/rozbudzik") });
    EXPECT_EQ(ran.exitCode, 0) << ran.out.toStdString() << ran.err.toStdString();
    EXPECT_TRUE(ran.out.startsWith(QStringLiteral("Dodane notatki: 1\n"))) << ran.out.toStdString();

    struct stat status;
    const QByteArray notesFile = root + "/h\377\376/.local/share/rozbudzik/calendar.dat";
    ASSERT_EQ(::stat(notesFile.constData(), &status), 0) << "the notes are in the home folder";
    EXPECT_EQ(status.st_size, qint64(NoteRecord::Size));
    ASSERT_EQ(::stat(root + "/o\377.ics", &status), 0) << "the export has the name it was given";
    EXPECT_GT(status.st_size, 0);
    // Qt shows every one of these names with U+FFFD: the bytes tell them apart.
    for (const QByteArray &folder : { root, root + "/h\377\376" }) {
        DIR *entries = ::opendir(folder.constData());
        ASSERT_NE(entries, nullptr);
        while (const dirent *entry = ::readdir(entries))
            EXPECT_FALSE(QByteArrayView(entry->d_name).contains("\xEF\xBF\xBD")) << entry->d_name;
        ::closedir(entries);
    }
}

// An import onto a full disk: the notes are not saved, the command says so and fails, and the notes
// file keeps every byte it had. The disk is a real small one (tmpfs in a mount namespace of the
// test's own) where the machine allows it, and in any case the notes file's size limit of the
// process (RLIMIT_FSIZE), which fails a write after that many bytes as a full disk does.
TEST_F(OneEventImport, ImportOntoAFullDiskFailsAndKeepsTheNotesFile)
{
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
