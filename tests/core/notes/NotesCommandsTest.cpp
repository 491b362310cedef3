/*
 * Runs the import and export commands as the program would, from the argument list to the exit
 * code, inside a temporary home with a fixed clock. The arguments go through the option parser
 * first, then to the command, which works on calendar.dat in the program folder and writes its
 * messages to two strings. The tests compare those messages and the bytes of the files before and
 * after. Exit code 0 means done, 1 that a file could not be used and 2 that the command line was
 * wrong.
 */
#include "core/notes/NotesCommands.h"

#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "core/app/ProgramOptions.h"
#include "core/notes/NotesFile.h"
#include "core/platform/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace rz {
namespace {

using test::makeNote;
using test::readFile;
using test::writeFile;

// Seen from the fixture's date in December 2026, the items take different paths. The birthday of
// 1980 repeats yearly and so is still current, the task is due in 2030, and the single event of
// 2020 is past and gets skipped.
const QByteArray Calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n"
                            "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19800305\r\nRRULE:FREQ=YEARLY\r\n"
                            "CATEGORIES:BIRTHDAY\r\nSUMMARY:Jan Kowalski\r\nEND:VEVENT\r\n"
                            "BEGIN:VTODO\r\nDUE;VALUE=DATE:20300110\r\nSUMMARY:Zapłacić\r\nEND:VTODO\r\n"
                            "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20200101\r\nSUMMARY:Dawno\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";

class NotesCommandsTest : public ::testing::Test
{
protected:
    // The command line as the program reads it: its options first, then the notes command.
    std::optional<int> run(const QStringList &arguments)
    {
        // A test calls this several times, so the texts of the run before must go first.
        out.clear();
        err.clear();
        const ProgramOptions options = parseProgramOptions(arguments);
        if (!options.error.isEmpty()) {
            err = options.error;
            return 2;
        }
        const bool import = options.action == ProgramOptions::Action::ImportNotes;
        // An empty optional tells that the arguments were valid but meant for another part of the
        // program, which differs from the error code 2.
        if (!import && options.action != ProgramOptions::Action::ExportNotes)
            return std::nullopt;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return runNotesCommand(import, options.notesFile, paths, clock, outStream, errStream);
    }
    // The folder path already ends with a slash, unlike the home's root used in the next function.
    QString notesFile() const { return paths.programFolder + QStringLiteral("calendar.dat"); }
    QString file(const char *name) const { return home.root() + QLatin1Char('/') + QLatin1StringView(name); }
    std::vector<NoteRecord> storedNotes() const { return readNoteRecords(readFile(notesFile())); }

    // Members are built in the order of declaration. The temporary home must stand before the
    // paths, which are taken from the environment, or they would point into the real home of
    // whoever runs the tests.
    test::ScopedHome home;
    ProgramPaths paths = ProgramPaths::fromEnvironment();
    // With a fixed date and zone, which notes count as past does not depend on the day or the
    // machine of the test run.
    test::FakeClock clock { QDateTime(QDate(2026, 12, 13), QTime(9, 0), QTimeZone("Europe/Warsaw")) };
    QString out;
    QString err;
};

TEST_F(NotesCommandsTest, OtherArgumentsAreNotNotesCommands)
{
    // In the last list the option's name follows /install_skin and is not taken as a command.
    for (const QStringList &arguments : { QStringList {}, QStringList { QStringLiteral("/auto") },
             QStringList { QStringLiteral("/install_skin"), QStringLiteral("--import-notes") } })
        EXPECT_EQ(run(arguments), std::nullopt) << arguments.join(u' ').toStdString();
    // A missing file name and an empty one after the equals sign are both errors of the command
    // line, caught before any file is touched. That is why the program folder must not exist at
    // the end.
    EXPECT_EQ(run({ QStringLiteral("--import-notes") }), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("--import-notes"))) << err.toStdString();
    EXPECT_EQ(run({ QStringLiteral("--export-notes=") }), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("Użycie: rozbudzik --export-notes PLIK.ics")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(paths.programFolder));
}

TEST_F(NotesCommandsTest, ImportAddsToTheNotesFileOnceAndKeepsWhatWasThere)
{
    // An expired note already in the file stays: the command only adds.
    NoteRecord expired = makeNote(ntMeeting, QStringLiteral("Stare spotkanie"), QDate(2020, 1, 1));
    ASSERT_TRUE(writeFile(notesFile(), expired.toBytes()));
    ASSERT_TRUE(writeFile(file("a.ics"), Calendar));

    EXPECT_EQ(run({ QStringLiteral("--import-notes"), file("a.ics") }), 0) << err.toStdString();
    EXPECT_EQ(out,
        QStringLiteral(
            "Dodane notatki: 2\nJuż były w notatkach: 0\nPominięte: 1 (minione: 1)\nPlik notatek: %1\n")
            .arg(notesFile()));
    const std::vector<NoteRecord> notes = storedNotes();
    // One note from before and two imported ones. The new ones do not follow the calendar's order:
    // the birthday comes first there and last here.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].title(), QStringLiteral("Stare spotkanie"));
    EXPECT_EQ(notes[1].title(), QStringLiteral("Zapłacić"));
    EXPECT_EQ(notes[1].eventType(), ntTask);
    EXPECT_EQ(notes[2].title(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(notes[2].eventType(), ntBirthday);
    // The check of a notes file looks at the first signature alone, so a missing one in a later
    // record would go unnoticed without this loop.
    for (const NoteRecord &note : notes)
        EXPECT_TRUE(note.hasSignature());

    const QByteArray before = readFile(notesFile());
    // Equal bytes alone would not show a rewrite with the same content, so the time of the last
    // change is compared too.
    const QDateTime written = QFileInfo(notesFile()).lastModified();
    EXPECT_EQ(run({ QStringLiteral("--import-notes"), file("a.ics") }), 0);
    // The two notes added by the first run are now recognised as present, so the count moves from
    // added to already there.
    EXPECT_TRUE(out.startsWith(QStringLiteral("Dodane notatki: 0\nJuż były w notatkach: 2\n")))
        << out.toStdString();
    EXPECT_EQ(readFile(notesFile()), before);
    EXPECT_EQ(QFileInfo(notesFile()).lastModified(), written) << "nothing added, file not rewritten";
}

TEST_F(NotesCommandsTest, FailuresLeaveEveryFileAsItWas)
{
    ASSERT_TRUE(writeFile(file("zly.ics"), "to nie jest kalendarz"));
    ASSERT_TRUE(writeFile(file("a.ics"), Calendar));
    const QByteArray notes = makeNote(ntEvent, QStringLiteral("Coś"), QDate(2030, 1, 1)).toBytes();
    ASSERT_TRUE(writeFile(notesFile(), notes));

    EXPECT_EQ(run({ QStringLiteral("--import-notes"), file("zly.ics") }), 1);
    EXPECT_EQ(err, QStringLiteral("Plik nie jest kalendarzem w formacie iCalendar. Nic nie zmieniono.\n"));
    EXPECT_EQ(run({ QStringLiteral("--import-notes"), file("brak.ics") }), 1);
    EXPECT_EQ(readFile(notesFile()), notes);

    // A damaged notes file is neither emptied nor put aside, as the program would do with its message:
    // one whose first record lacks the signature, and one of more records than a notes file holds
    // (a sparse file: its first record passes).
    QByteArray unsigned_ = notes;
    // One changed byte of the signature is enough to make the file fail.
    unsigned_[NoteRecord::SignatureAt] = 'X';
    const qint64 overLimit = (MaxNoteRecords + 1) * qint64(NoteRecord::Size);
    for (const qint64 size : { qint64(unsigned_.size()), overLimit }) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(writeFile(notesFile(), size == overLimit ? notes : unsigned_));
        // The unsigned file already has this size and stays as it is. The other grows from one
        // good record to one record over the limit, so its first signature is in order and the
        // size alone must stop it.
        ASSERT_TRUE(QFile::resize(notesFile(), size));
        const QByteArray damaged = readFile(notesFile());
        for (const char *option : { "--import-notes", "--export-notes" }) {
            // Both commands get the same existing calendar file. A failed export must not
            // overwrite it, which the comparison after the loop proves.
            EXPECT_EQ(run({ QLatin1StringView(option), file("a.ics") }), 1) << option;
            EXPECT_TRUE(err.contains(QStringLiteral("jest uszkodzony"))) << err.toStdString();
        }
        EXPECT_EQ(readFile(notesFile()), damaged);
        EXPECT_EQ(readFile(file("a.ics")), Calendar);
        EXPECT_FALSE(QFileInfo::exists(notesFile() + QStringLiteral(".bak")));
    }

    // A notes file that cannot be read is said to be unreadable, not damaged, and stays as it is.
    ASSERT_TRUE(writeFile(notesFile(), notes));
    // Leaving the owner write permission alone makes opening for reading fail while the content
    // stays intact.
    ASSERT_TRUE(QFile::setPermissions(notesFile(), QFileDevice::WriteOwner));
    {
        test::ScopedPermissionChecks permissions;
        for (const char *option : { "--import-notes", "--export-notes" }) {
            EXPECT_EQ(run({ QLatin1StringView(option), file("a.ics") }), 1) << option;
            EXPECT_TRUE(err.contains(QStringLiteral("Nie można odczytać pliku notatek")))
                << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("brak uprawnień"))) << err.toStdString();
            EXPECT_FALSE(err.contains(QStringLiteral("uszkodzony"))) << err.toStdString();
        }
    }
    // The read permission has to come back before the next line, which reads the file to compare
    // it.
    ASSERT_TRUE(QFile::setPermissions(notesFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readFile(notesFile()), notes);
    EXPECT_FALSE(QFileInfo::exists(notesFile() + QStringLiteral(".bak")));

    // An export that cannot be written leaves the old file whole.
    ASSERT_TRUE(writeFile(notesFile(), notes));
    // A folder at the target path makes the write fail without relying on file permissions.
    ASSERT_TRUE(QDir().mkpath(file("folder.ics")));
    EXPECT_EQ(run({ QStringLiteral("--export-notes"), file("folder.ics") }), 1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("Nie można zapisać pliku"))) << err.toStdString();
}

TEST_F(NotesCommandsTest, ExportWritesTheNotesAndTellsHowMany)
{
    std::vector<NoteRecord> notes { makeNote(ntBirthday, QStringLiteral("Jan"), QDate(1980, 3, 5)),
        makeNote(ntTask, QStringLiteral("Zapłacić"), QDate(2030, 1, 10)) };
    ASSERT_TRUE(writeFile(notesFile(), writeNoteRecords(notes)));

    EXPECT_EQ(run({ QStringLiteral("--export-notes"), file("wynik.ics") }), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("Wyeksportowane notatki: 2\nPlik iCalendar: %1\n").arg(file("wynik.ics")));
    const QByteArray text = readFile(file("wynik.ics"));
    // The exported summary carries the heading with its type word, not the bare title Jan that the
    // record stores.
    EXPECT_TRUE(text.contains("SUMMARY:Urodziny Jan\r\n"));
    EXPECT_TRUE(text.contains("DUE;VALUE=DATE:20300110\r\n"));
    EXPECT_EQ(readFile(notesFile()), writeNoteRecords(notes)) << "an export leaves the notes file alone";

    // No notes file: an empty calendar, and still no notes file.
    QFile::remove(notesFile());
    // Having no notes file is not an error: the export still succeeds, and must not create one in
    // passing.
    EXPECT_EQ(run({ QStringLiteral("--export-notes"), file("pusty.ics") }), 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Wyeksportowane notatki: 0\n")));
    EXPECT_TRUE(readFile(file("pusty.ics")).startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_FALSE(QFileInfo::exists(notesFile()));
}

} // namespace
} // namespace rz
