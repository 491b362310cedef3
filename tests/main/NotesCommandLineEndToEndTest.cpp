// Runs the real program the way a script does, importing an iCalendar file into the notes file and
// exporting it again: no window, no settings, no autostart entry, nothing but the two files.
#include "TestEnvironment.h"
#include "core/notes/NotesFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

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

ProgramRun rozbudzik(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Creating a window or an application object would fail on this platform name.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Warsaw"));
    process.setProcessEnvironment(env);
    process.start(test::binDir() + QStringLiteral("/rozbudzik"), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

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

} // namespace
