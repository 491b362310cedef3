/*
 * Checks the way between iCalendar text and notes: importICalendar() reads a text into a
 * TCalendar, exportICalendar() writes one out, and importICalendarFile() starts from a file on
 * disk. Import also comes in two steps, where readICalendar() collects notes and
 * addICalendarNotes() checks them again against the store. A clock supplies today's date and the
 * time zone in which times become dates. Results are compared as notes in store order, by month
 * and day, together with counts of what was added, already present or skipped. The store lives in
 * memory here: no test loads or saves it.
 */
#include "core/notes/ICalendar.h"

#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "core/notes/Calendar.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NotesFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace rz {
namespace {

using test::makeNote;

// iCalendar text as files carry it: CR LF line ends. A line starting with a space or a tab
// continues the one before (folding).
QByteArray ics(const char *text)
{
    // Expects bare LF line ends. A text that already has CR LF would come out with two CRs, so the
    // tests that write CR LF themselves do not go through this function.
    return QByteArray(text).replace("\n", "\r\n");
}

// Nine in the morning in the named zone. The hour shows up in the export's time stamp, and the
// zone decides on which day a timed event falls.
QDateTime at(QDate date, const char *zone)
{
    return QDateTime(date, QTime(9, 0), QTimeZone(zone));
}

// The parts of a note an import decides, without its signature. It can be printed, so a failed
// comparison shows the notes as text.
struct Shown
{
    std::uint8_t type;
    QDate date;
    QString title;
    QString description;

    friend bool operator==(const Shown &, const Shown &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Shown &s)
    {
        // The cast prints the type as a number; a std::uint8_t would go out as a character.
        return os << int(s.type) << ' ' << s.date.toString(Qt::ISODate).toStdString() << " ["
                  << s.title.toStdString() << "] [" << s.description.toStdString() << ']';
    }
};

std::vector<Shown> shown(const TCalendar &store)
{
    std::vector<Shown> out;
    for (const NoteRecord &note : store.notes())
        out.push_back({ note.eventType(), note.date(), note.title(), note.description() });
    return out;
}

class ICalendarTest : public ::testing::Test
{
protected:
    // Yesterday is 12 December 2026, the oldest date at which a one-off event is still imported.
    // In winter Warsaw is one hour ahead of UTC.
    test::FakeClock clock { at(QDate(2026, 12, 13), "Europe/Warsaw") };
    test::RecordingNotesList list;
    // The path leads nowhere on purpose; it only gives the constructor something to hold.
    TCalendar store { &list, QStringLiteral("/nonexistent/calendar.dat"), clock };
};

// A contacts' birthday calendar as address books and calendar servers publish it: birthdays marked
// by category, by a contacts' calendar field type or by an X-...-BIRTHDAY property; other yearly
// events are anniversaries.
const char *const BirthdayCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//Address Book 3.1//EN
CALSCALE:GREGORIAN
X-WR-CALNAME:Urodziny kontaktów
BEGIN:VEVENT
UID:bday-1@example.org
DTSTAMP:20240101T000000Z
DTSTART;VALUE=DATE:19800305
DTEND;VALUE=DATE:19800306
RRULE:FREQ=YEARLY
CATEGORIES:BIRTHDAY
SUMMARY:Jan Kowalski
TRANSP:TRANSPARENT
END:VEVENT
BEGIN:VEVENT
UID:bday-2@example.org
DTSTAMP:20240101T000000Z
DTSTART;VALUE=DATE:19750620
DTEND;VALUE=DATE:19750621
RRULE:FREQ=YEARLY
SUMMARY:🎂 Anna Nowak (1975)
TRANSP:TRANSPARENT
X-NEXTCLOUD-BC-FIELD-TYPE:BDAY
X-NEXTCLOUD-BC-UNKNOWN-YEAR:0
X-NEXTCLOUD-BC-YEAR:1975
BEGIN:VALARM
TRIGGER;VALUE=DURATION:-PT0M
ACTION:DISPLAY
DESCRIPTION:🎂 Anna Nowak (1975)
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:bday-3@example.org
DTSTART;VALUE=DATE:19920229
RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1
CATEGORIES:Rodzina,Birthday
SUMMARY:Zoë Wiśniewska
END:VEVENT
BEGIN:VEVENT
UID:bday-4@example.org
DTSTART;VALUE=DATE:20010915
RRULE:FREQ=YEARLY
X-ADDRESSBOOK-BIRTHDAY:TRUE
SUMMARY:Kuba
END:VEVENT
BEGIN:VEVENT
UID:ann-1@example.org
DTSTART;VALUE=DATE:20050611
RRULE:FREQ=YEARLY
X-NEXTCLOUD-BC-FIELD-TYPE:ANNIVERSARY
SUMMARY:Ślub Marty i Piotra
END:VEVENT
BEGIN:VEVENT
UID:ann-2@example.org
DTSTART;VALUE=DATE:19891104
RRULE:FREQ=YEARLY;INTERVAL=1
X-ADDRESSBOOK-BIRTHDAY:NO
SUMMARY:Założenie klubu
END:VEVENT
END:VCALENDAR
)";

// Timed events as an office calendar exports them: a time zone defined in the file under a Windows
// name, a UTC time, a zone the file only names, and a floating time. A time of day does not make an
// event a meeting.
const char *const Meetings = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//Office Calendar 16.0//EN
METHOD:PUBLISH
BEGIN:VTIMEZONE
TZID:Central European Standard Time
BEGIN:STANDARD
DTSTART:16011028T030000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010325T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:m1@example.org
DTSTART;TZID=Central European Standard Time:20300701T003000
DTEND;TZID=Central European Standard Time:20300701T013000
SUMMARY:Nocna zmiana
END:VEVENT
BEGIN:VEVENT
UID:m2@example.org
DTSTART:20300101T233000Z
SUMMARY:Sylwester w Londynie
END:VEVENT
BEGIN:VEVENT
UID:m3@example.org
DTSTART;TZID=America/New_York:20300701T220000
SUMMARY:Rozmowa z Nowym Jorkiem
END:VEVENT
BEGIN:VEVENT
UID:m4@example.org
DTSTART:20300701T233000
SUMMARY:Czas zmienny
END:VEVENT
END:VCALENDAR
)";

// An all-day event, an all-day meeting, tasks with and without a due date, folded and escaped texts.
const char *const Mixed = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//Planner//PL
BEGIN:VEVENT
UID:e1@example.org
DTSTART;VALUE=DATE:20300115
DTEND;VALUE=DATE:20300116
SUMMARY:Dzień wolny
END:VEVENT
BEGIN:VEVENT
UID:e2@example.org
DTSTART;VALUE=DATE:20300116
CATEGORIES:MEETING
SUMMARY:Zebranie całodniowe
END:VEVENT
BEGIN:VTODO
UID:t1@example.org
DTSTART:20300201T080000Z
DUE:20300210T233000Z
SUMMARY:Oddać raport
END:VTODO
BEGIN:VTODO
UID:t2@example.org
DTSTART;VALUE=DATE:20300301
SUMMARY:Zadanie bez terminu
END:VTODO
BEGIN:VTODO
UID:t3@example.org
SUMMARY:Kiedyś
END:VTODO
BEGIN:VEVENT
UID:f1@example.org
DTSTART;VALUE=DATE:20300320
SUMMARY:Zażółć gęślą jaźń\, czyli test\; znaki \\ i
  składanie wierszy
DESCRIPTION:Pierwszy wiersz\nDrugi wiersz: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\NTrzeci
	 po tabulatorze
END:VEVENT
BEGIN:VEVENT
UID:f2@example.org
DTSTART;VALUE=DATE:20300321
SUMMARY:Dwa\nwiersze
END:VEVENT
END:VCALENDAR
)";

TEST_F(ICalendarTest, RealShapedFilesGiveTheseNotes)
{
    struct Case
    {
        const char *name;
        const char *file;
        const char *zone;
        std::vector<Shown> notes; // in store order
        // Expected number of entries without any date. In the table only the task "Kiedyś" is one:
        // it has neither DUE nor DTSTART.
        int undated;
    };
    // The same timed events give other dates in other zones. 23:30 UTC on 1 January is 00:30 on 2
    // January in Warsaw. 00:30 in Warsaw on 1 July is 22:30 UTC on 30 June. 22:00 in New York on 1
    // July is 04:00 the next day in Warsaw but 19:00 the same day in Los Angeles. The floating
    // time stays on 1 July everywhere. Notes on one day keep the file's order.
    const std::vector<Case> cases {
        { "birthdays", BirthdayCalendar, "Europe/Warsaw",
            {
                { ntBirthday, QDate(1992, 2, 29), QStringLiteral("Zoë Wiśniewska"), {} },
                { ntBirthday, QDate(1980, 3, 5), QStringLiteral("Jan Kowalski"), {} },
                { ntAnniversary, QDate(2005, 6, 11), QStringLiteral("Ślub Marty i Piotra"), {} },
                { ntBirthday, QDate(1975, 6, 20), QStringLiteral("? Anna Nowak (1975)"), {} },
                { ntBirthday, QDate(2001, 9, 15), QStringLiteral("Kuba"), {} },
                { ntAnniversary, QDate(1989, 11, 4), QStringLiteral("Założenie klubu"), {} },
            },
            0 },
        { "timed events seen from Warsaw", Meetings, "Europe/Warsaw",
            {
                { ntEvent, QDate(2030, 1, 2), QStringLiteral("Sylwester w Londynie"), {} },
                { ntEvent, QDate(2030, 7, 1), QStringLiteral("Nocna zmiana"), {} },
                { ntEvent, QDate(2030, 7, 1), QStringLiteral("Czas zmienny"), {} },
                { ntEvent, QDate(2030, 7, 2), QStringLiteral("Rozmowa z Nowym Jorkiem"), {} },
            },
            0 },
        { "timed events seen from UTC", Meetings, "UTC",
            {
                { ntEvent, QDate(2030, 1, 1), QStringLiteral("Sylwester w Londynie"), {} },
                { ntEvent, QDate(2030, 6, 30), QStringLiteral("Nocna zmiana"), {} },
                { ntEvent, QDate(2030, 7, 1), QStringLiteral("Czas zmienny"), {} },
                { ntEvent, QDate(2030, 7, 2), QStringLiteral("Rozmowa z Nowym Jorkiem"), {} },
            },
            0 },
        { "timed events seen from Los Angeles", Meetings, "America/Los_Angeles",
            {
                { ntEvent, QDate(2030, 1, 1), QStringLiteral("Sylwester w Londynie"), {} },
                { ntEvent, QDate(2030, 6, 30), QStringLiteral("Nocna zmiana"), {} },
                { ntEvent, QDate(2030, 7, 1), QStringLiteral("Rozmowa z Nowym Jorkiem"), {} },
                { ntEvent, QDate(2030, 7, 1), QStringLiteral("Czas zmienny"), {} },
            },
            0 },
        { "events, tasks and texts", Mixed, "Europe/Warsaw",
            {
                { ntEvent, QDate(2030, 1, 15), QStringLiteral("Dzień wolny"), {} },
                { ntMeeting, QDate(2030, 1, 16), QStringLiteral("Zebranie całodniowe"), {} },
                { ntTask, QDate(2030, 2, 11), QStringLiteral("Oddać raport"), {} },
                { ntTask, QDate(2030, 3, 1), QStringLiteral("Zadanie bez terminu"), {} },
                { ntEvent, QDate(2030, 3, 20),
                    QStringLiteral("Zażółć gęślą jaźń, czyli test; znaki \\ i składanie wierszy"),
                    QStringLiteral(
                        "Pierwszy wiersz\r\nDrugi wiersz: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\r\nTrzeci po tabulatorze") },
                { ntEvent, QDate(2030, 3, 21), QStringLiteral("Dwa wiersze"), {} },
            },
            1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The zone comes from the clock and not from the system, so the cases give the same dates
        // on a machine set to any zone.
        test::FakeClock zoneClock(at(QDate(2026, 12, 13), c.zone));
        TCalendar fresh(&list, store.path(), zoneClock);
        // In the last case the task is due at 23:30 UTC on 10 February, which is 00:30 on 11
        // February in Warsaw; DUE wins over its earlier DTSTART. A line break in a title becomes a
        // space, whereas in a description it becomes CR LF.
        const ICalendarImport result = importICalendar(fresh, ics(c.file), zoneClock);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(shown(fresh), c.notes);
        EXPECT_EQ(result.added, int(c.notes.size()));
        EXPECT_EQ(result.undated, c.undated);
        // These files hold nothing past, cancelled or out of range, so the undated entries alone
        // make up skipped().
        EXPECT_EQ(result.skipped(), c.undated);
        EXPECT_EQ(result.alreadyPresent, 0);
        for (const NoteRecord &note : fresh.notes())
            EXPECT_TRUE(note.hasSignature());
    }
}

TEST_F(ICalendarTest, EventsTheStoreCannotHoldAreSkippedAndCounted)
{
    // Nine events, two of which can be kept. The clock is at 13 December 2026, so the 12th is
    // accepted and the 11th is past; the birthday of 1930 is accepted because birthdays have no
    // age limit.
    const ICalendarImport result = importICalendar(store, ics(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//EN
BEGIN:VEVENT
SUMMARY:Wczoraj
DTSTART;VALUE=DATE:20261212
END:VEVENT
BEGIN:VEVENT
SUMMARY:Przedwczoraj
DTSTART;VALUE=DATE:20261211
END:VEVENT
BEGIN:VEVENT
SUMMARY:Dawne urodziny
DTSTART;VALUE=DATE:19300101
RRULE:FREQ=YEARLY
CATEGORIES:BIRTHDAY
END:VEVENT
BEGIN:VEVENT
SUMMARY:Rok zero
DTSTART;VALUE=DATE:00000101
RRULE:FREQ=YEARLY
END:VEVENT
BEGIN:VEVENT
SUMMARY:Po roku 9999 w czasie lokalnym
DTSTART:99991231T233000Z
END:VEVENT
BEGIN:VEVENT
SUMMARY:Zła data
DTSTART:banan
END:VEVENT
BEGIN:VEVENT
SUMMARY:Bez daty
END:VEVENT
BEGIN:VEVENT
SUMMARY:Odwołane
STATUS:CANCELLED
DTSTART;VALUE=DATE:20300101
END:VEVENT
BEGIN:VEVENT
SUMMARY:Przeniesione wystąpienie
RECURRENCE-ID;VALUE=DATE:20300101
DTSTART;VALUE=DATE:20300102
END:VEVENT
END:VCALENDAR
)"),
        clock);
    ASSERT_TRUE(result.ok);
    // The birthday on 1 January comes before the event on 12 December although the file names them
    // the other way round.
    EXPECT_EQ(shown(store),
        (std::vector<Shown> { { ntBirthday, QDate(1930, 1, 1), QStringLiteral("Dawne urodziny"), {} },
            { ntEvent, QDate(2026, 12, 12), QStringLiteral("Wczoraj"), {} } }));
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.past, 1);
    // One event lies in the year 0. The other is at 23:30 UTC on 31 December 9999, which is
    // already the year 10000 in Warsaw, so the bound has to be checked after the conversion to
    // local time.
    EXPECT_EQ(result.outsideYears, 2);
    // A date that cannot be parsed counts the same as a missing one.
    EXPECT_EQ(result.undated, 2);
    // The cancelled event and the one with a RECURRENCE-ID, which changes a single occurrence of
    // another event.
    EXPECT_EQ(result.other, 2);
    // The sum of the four reasons: 1 past, 2 outside the years, 2 undated and 2 others.
    EXPECT_EQ(result.skipped(), 7);
}

TEST_F(ICalendarTest, TextsAreCutToTheRecordAndLimitedToWindows1250)
{
    const QString longSummary(10000, u'ż');
    // In the file the line break is a backslash and an n, two characters that turn into CR and LF
    // at positions 199 and 200. The record takes 200 characters, so the cut would keep the CR
    // alone.
    QString description = QString(199, u'a') + QStringLiteral("\\nb") + QString(300, u'c');
    const QByteArray text
        = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20300101\r\n"
          "SUMMARY:"
        + longSummary.toUtf8() + "\r\nDESCRIPTION:" + description.toUtf8()
        + "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20300102\r\nSUMMARY:日本 😀 €\r\n"
          "DESCRIPTION:ok\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

    const ICalendarImport result = importICalendar(store, text, clock);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(store.count(), 2);
    // The capacity counts characters and not octets of the file: 60 letters remain, although each
    // takes two octets in UTF-8.
    EXPECT_EQ(store.item(0)->title(), QString(60, u'ż'));
    // The cut at 200 falls between the CR and LF of the line break: neither half stays.
    EXPECT_EQ(store.item(0)->description(), QString(199, u'a'));
    // Each character outside Windows-1250 turns into one question mark, the emoji too, even though
    // it takes two UTF-16 units. The euro sign belongs to that code page and stays.
    EXPECT_EQ(store.item(1)->title(), QStringLiteral("?? ? €"));
}

TEST_F(ICalendarTest, ImportingTheSameFileAgainChangesNothing)
{
    // Same type, date and title as an event in the file but with a description of its own. The
    // import must recognise it without comparing descriptions and must not overwrite the user's
    // text.
    store.insert(makeNote(
        ntBirthday, QStringLiteral("Jan Kowalski"), QDate(1980, 3, 5), QStringLiteral("własny opis")));
    // Date and title match an event in the file, but the type does not, so the two count as
    // different notes.
    store.insert(makeNote(ntAnniversary, QStringLiteral("Kuba"), QDate(2001, 9, 15)));

    const ICalendarImport first = importICalendar(store, ics(BirthdayCalendar), clock);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.added, 5) << "the birthday of Kuba is a note of its own beside the anniversary";
    EXPECT_EQ(first.alreadyPresent, 1);
    // The two notes put in first and the five added. Of the six events in the file, Jan's birthday
    // alone was already here.
    EXPECT_EQ(store.count(), 7);
    // Index 1, because the birthday of 29 February sorts before Jan's of 5 March.
    EXPECT_EQ(store.item(1)->description(), QStringLiteral("własny opis"));

    const std::vector<NoteRecord> before = store.notes();
    // The click count stands for refills of the list. An import that adds nothing must leave it as
    // it is, so that the window does not lose its selection or run its handler for no change.
    const int refreshes = list.clicks;
    const ICalendarImport again = importICalendar(store, ics(BirthdayCalendar), clock);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyPresent, 6);
    EXPECT_EQ(store.notes(), before);
    EXPECT_EQ(list.clicks, refreshes) << "nothing added, list left alone";

    // The same event twice in one file is one note.
    TCalendar fresh(nullptr, store.path(), clock);
    // Replaces the closing line by everything from the first event on, which brings its own
    // closing line along. The result is one well-formed calendar with the four events twice.
    const QByteArray twice = ics(Meetings).replace(
        "END:VCALENDAR\r\n", ics(Meetings).mid(ics(Meetings).indexOf("BEGIN:VEVENT")));
    const ICalendarImport doubled = importICalendar(fresh, twice, clock);
    ASSERT_TRUE(doubled.ok) << doubled.error.toStdString();
    EXPECT_EQ(doubled.added, 4);
    // The second copies are found among the notes read earlier in the same import, not in the
    // store, which was empty at the start.
    EXPECT_EQ(doubled.alreadyPresent, 4);
}

// Puts two stores into the same order for comparison. The store sorts by month and day alone and
// leaves notes of one day in order of arrival, so the full date, the type and the title are needed
// here. Notes equal in all three would come out in no fixed order; the lists passed in hold none.
std::vector<NoteRecord> sortedByIdentity(std::vector<NoteRecord> notes)
{
    std::sort(notes.begin(), notes.end(), [](const NoteRecord &a, const NoteRecord &b) {
        return std::tuple(a.date(), a.eventType(), a.title())
            < std::tuple(b.date(), b.eventType(), b.title());
    });
    return notes;
}

TEST_F(ICalendarTest, ExportThenImportGivesTheSameNotes)
{
    // These notes hold what the format has to escape or fold: line breaks, semicolons, commas, a
    // backslash, and letters of two octets in texts as long as a record allows. The task is dated
    // yesterday, the last day an import still accepts.
    store.insert(
        makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2027, 5, 1), QStringLiteral("Hala\r\nrząd 5")));
    store.insert(makeNote(ntMeeting, QStringLiteral("Zarząd; punkt 1, 2"), QDate(2027, 5, 1)));
    // The description begins with a backslash and the letter n, not with a line break. Unless the
    // export escapes the backslash itself, the import would read a line break here.
    store.insert(makeNote(ntAnniversary, QStringLiteral("Ślub"), QDate(1999, 8, 21),
        QStringLiteral("\\n to nie koniec wiersza")));
    store.insert(makeNote(ntBirthday, QStringLiteral("Żaneta"), QDate(1984, 2, 29)));
    store.insert(makeNote(ntTask, QStringLiteral("Przegląd auta"), QDate(2026, 12, 12), QString(200, u'ł')));
    store.insert(makeNote(ntTask, QString(60, u'Ź'), QDate(2027, 1, 1)));
    store.insert(makeNote(ntEvent, QStringLiteral("Znak zapytania? ok"), QDate(2027, 2, 2)));

    const ICalendarExport exported = exportICalendar(store, clock);
    EXPECT_EQ(exported.exported, 7);
    TCalendar back(nullptr, store.path(), clock);
    const ICalendarImport imported = importICalendar(back, exported.text, clock);
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(imported.added, 7);
    EXPECT_EQ(imported.skipped(), 0);
    // Compares whole records, so descriptions count as well, though they are no part of the sort
    // key.
    EXPECT_EQ(sortedByIdentity(back.notes()), sortedByIdentity(store.notes()));

    // The notes were built from this very text, so each event must now be recognised as present.
    const ICalendarImport twice = importICalendar(back, exported.text, clock);
    EXPECT_EQ(twice.added, 0);
    EXPECT_EQ(twice.alreadyPresent, 7);
}

// Collects a property's values in file order, with or without parameters before the colon. Folded
// lines are not joined, so for a long value only its first line is returned. The name goes into
// the pattern unescaped and must hold no special characters.
QStringList valuesOf(const QByteArray &text, const char *property)
{
    QStringList out;
    const QRegularExpression line(QStringLiteral("^%1(;[^:]*)?:(.*)$").arg(QLatin1StringView(property)),
        QRegularExpression::MultilineOption);
    // The CRs are removed first, because the end-of-line anchor matches before LF and the CR would
    // otherwise be captured as part of the value.
    for (const auto &match : line.globalMatch(QString::fromUtf8(text).remove(u'\r')))
        out << match.captured(2);
    return out;
}

TEST_F(ICalendarTest, ExportIsAnICalendarOtherProgramsRead)
{
    store.insert(makeNote(ntBirthday, QStringLiteral("Jan"), QDate(1980, 3, 5)));
    store.insert(makeNote(ntAnniversary, QStringLiteral("Ślub"), QDate(1999, 8, 21)));
    store.insert(makeNote(ntMeeting, QStringLiteral("Zarząd"), QDate(2027, 5, 1), QStringLiteral("a\r\nb")));
    store.insert(makeNote(ntEvent, QStringLiteral("Koncert"), QDate(2027, 5, 2)));
    // Seventy letters of two octets are 140 octets, more than a line may hold, so this title
    // forces the export to fold between characters and not between octets.
    store.insert(makeNote(ntTask, QStringLiteral("Zapłacić ") + QString(70, u'ż'), QDate(2027, 5, 3)));
    NoteRecord broken = makeNote(ntEvent, QStringLiteral("Zły dzień"), QDate(2027, 1, 1));
    // Day 32 gives no valid date, so this note is left out and counted as skipped.
    broken.setDay(32);
    store.insert(broken);
    // A kind the program does not name is still exported, as a plain event without a category;
    // together with the birthday, the anniversary, the meeting and the concert it makes five
    // VEVENTs.
    store.insert(makeNote(7, QStringLiteral("Nieznany rodzaj"), QDate(2027, 6, 1)));

    const ICalendarExport result = exportICalendar(store, clock);
    EXPECT_EQ(result.exported, 6);
    EXPECT_EQ(result.skipped, 1);
    const QByteArray &text = result.text;
    ASSERT_TRUE(text.startsWith("BEGIN:VCALENDAR\r\n"));
    ASSERT_TRUE(text.endsWith("END:VCALENDAR\r\n"));
    // Splitting at LF leaves the CR at the end of each line and one empty piece after the last
    // line break.
    for (const QByteArray &line : text.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 octets and the CR
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r'));
        // Half a UTF-8 character at either end of a line decodes to the replacement character,
        // which shows a fold in the wrong place.
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter))
            << "folded inside a character";
    }
    EXPECT_EQ(valuesOf(text, "VERSION"), QStringList { QStringLiteral("2.0") });
    // Store order by month and day: 5 March, 1 May, 2 May, 1 June, 21 August. The task of 3 May is
    // absent, as its date is written as DUE.
    EXPECT_EQ(valuesOf(text, "DTSTART"),
        (QStringList { QStringLiteral("19800305"), QStringLiteral("20270501"), QStringLiteral("20270502"),
            QStringLiteral("20270601"), QStringLiteral("19990821") }));
    // The end of an all-day event is exclusive, so a birthday on 5 March ends on the 6th.
    EXPECT_EQ(valuesOf(text, "DTEND").first(), QStringLiteral("19800306"));
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:19800305\r\n"));
    EXPECT_TRUE(text.contains("DUE;VALUE=DATE:20270503\r\n"));
    EXPECT_EQ(text.count("BEGIN:VTODO"), 1);
    EXPECT_EQ(text.count("BEGIN:VEVENT"), 5);
    EXPECT_EQ(valuesOf(text, "RRULE"),
        (QStringList { QStringLiteral("FREQ=YEARLY"), QStringLiteral("FREQ=YEARLY") }));
    EXPECT_EQ(valuesOf(text, "CATEGORIES"),
        (QStringList {
            QStringLiteral("BIRTHDAY"), QStringLiteral("MEETING"), QStringLiteral("ANNIVERSARY") }));
    EXPECT_EQ(valuesOf(text, "DESCRIPTION"), QStringList { QStringLiteral("a\\nb") });
    // Nine o'clock in Warsaw in December, written in UTC.
    EXPECT_EQ(valuesOf(text, "DTSTAMP").first(), QStringLiteral("20261213T080000Z"));
}

TEST_F(ICalendarTest, UidsFollowTheNoteNotTheExport)
{
    store.insert(makeNote(ntEvent, QStringLiteral("Dwa razy"), QDate(2027, 2, 2)));
    // An exact double of the note above. The two need different UIDs, or a program reading the
    // export would take them for one event.
    store.insert(makeNote(ntEvent, QStringLiteral("Dwa razy"), QDate(2027, 2, 2)));
    store.insert(makeNote(ntBirthday, QStringLiteral("Jan"), QDate(1980, 3, 5), QStringLiteral("opis")));
    // Refers to the note inside the store, so the changes below reach the next export. Nothing is
    // inserted or removed while the reference is in use, which could move the notes. Index 2 is
    // the birthday on 5 March, behind the two of 2 February.
    NoteRecord &jan = *store.item(2);
    const QStringList first = valuesOf(exportICalendar(store, clock).text, "UID");
    ASSERT_EQ(first.size(), 3);
    // removeDuplicates() returns how many entries it removed; 0 means the three UIDs differ.
    EXPECT_EQ(QStringList(first).removeDuplicates(), 0);
    // The double gets the first note's UID with -2 before the @ sign, so it depends on nothing
    // that changes between exports of the same notes.
    EXPECT_EQ(first.at(1), QString(first.at(0)).replace(QStringLiteral("@"), QStringLiteral("-2@")));

    // Moves today to another date. The UIDs must not depend on the time of the export, or
    // importing a later one elsewhere would add the events again.
    clock.set(at(QDate(2027, 1, 1), "Europe/Warsaw"));
    EXPECT_EQ(valuesOf(exportICalendar(store, clock).text, "UID"), first)
        << "a later export updates the same events";

    jan.setDescription(QStringLiteral("inny opis"));
    EXPECT_EQ(valuesOf(exportICalendar(store, clock).text, "UID"), first)
        << "a changed description keeps the UID";

    jan.setTitle(QStringLiteral("Jan Nowak"));
    const QStringList renamed = valuesOf(exportICalendar(store, clock).text, "UID");
    EXPECT_NE(renamed.at(2), first.at(2)) << "a changed title makes it another note";
    // The renaming may not disturb the UIDs of the two other notes.
    EXPECT_EQ(renamed.mid(0, 2), first.mid(0, 2));
}

TEST_F(ICalendarTest, InputThatIsNoWholeICalendarChangesNothing)
{
    store.insert(makeNote(ntBirthday, QStringLiteral("Jan"), QDate(1980, 3, 5)));
    const std::vector<NoteRecord> before = store.notes();
    const int refreshes = list.clicks;

    // A well-formed calendar, cut or altered below in several ways. Its first event is complete
    // before the first cut, so an import that added notes while reading would be caught by the
    // comparison with the store.
    const QByteArray whole = ics(Mixed);
    const QString notICalendar = QStringLiteral("Plik nie jest kalendarzem w formacie iCalendar.");
    const QString damaged = QStringLiteral("Plik iCalendar jest niekompletny lub uszkodzony.");
    // Without a calendar's opening line a text is no iCalendar at all; one that begins properly
    // but is cut off or holds a zero byte is damaged. The PNG bytes are given with their length of
    // 16, as the constructor would otherwise stop at the first zero.
    const std::vector<std::pair<QByteArray, QString>> cases {
        { QByteArray(), notICalendar },
        { QByteArray("To jest zwykły tekst,\r\na nie kalendarz.\r\n"), notICalendar },
        { QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), notICalendar },
        { ics("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20300101\nSUMMARY:Samotne\nEND:VEVENT\n"), notICalendar },
        { whole.left(whole.indexOf("SUMMARY:Zebranie")), damaged },
        { whole.left(whole.lastIndexOf("END:VCALENDAR")), damaged },
        { whole.left(whole.size() / 2), damaged },
        { whole.left(40) + QByteArray(1, '\0') + whole.mid(40), damaged },
    };
    for (const auto &[text, error] : cases) {
        SCOPED_TRACE(text.left(60).toStdString());
        const ICalendarImport result = importICalendar(store, text, clock);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, error);
        EXPECT_EQ(result.added, 0);
        EXPECT_EQ(store.notes(), before);
        EXPECT_EQ(list.clicks, refreshes);
    }
    // A byte order mark in front is no fault.
    EXPECT_TRUE(importICalendar(store, "\xEF\xBB\xBF" + whole, clock).ok);
}

// Files made to exhaust the reader: a zone whose rule repeats every second since year 1 (libical
// expands such rules when it converts a time), one line of many megabytes (a reader that looks for
// the line end again for each piece of it takes minutes), and nesting without end.
TEST_F(ICalendarTest, HostileFilesAreReadInOnePass)
{
    // The rule has no end and is due each second, so working it out up to 2030 would take tens of
    // billions of steps. The second event's zone name looks like a path; it must be handled as an
    // unknown name.
    const QByteArray bomb = ics(R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:x
BEGIN:VTIMEZONE
TZID:Bomba
BEGIN:STANDARD
DTSTART:00010101T000000
RRULE:FREQ=SECONDLY
TZOFFSETFROM:+0100
TZOFFSETTO:+0100
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
DTSTART;TZID=Bomba:20300101T233000
SUMMARY:Bomba
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID=../../../etc/passwd:20300102T233000
SUMMARY:Ścieżka
END:VEVENT
END:VCALENDAR
)");
    const ICalendarImport zones = importICalendar(store, bomb, clock);
    ASSERT_TRUE(zones.ok);
    // Zones the system does not know are taken as written.
    EXPECT_EQ(shown(store),
        (std::vector<Shown> { { ntEvent, QDate(2030, 1, 1), QStringLiteral("Bomba"), {} },
            { ntEvent, QDate(2030, 1, 2), QStringLiteral("Ścieżka"), {} } }));

    TCalendar other(nullptr, store.path(), clock);
    // The description is 24 << 20, or 25,165,824, octets on a single line and continues on a
    // folded one. The reader has to step over it once, keeping no more than the record can take.
    const QByteArray longLine = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n"
                                "DTSTART;VALUE=DATE:20300101\r\nSUMMARY:Długi\r\nDESCRIPTION:"
        + QByteArray(24 << 20, 'a') + "\r\n b\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendarImport line = importICalendar(other, longLine, clock);
    ASSERT_TRUE(line.ok);
    ASSERT_EQ(other.count(), 1);
    // The line is shortened to the capacity instead of the event being refused.
    EXPECT_EQ(other.item(0)->description(), QString(NoteRecord::DescriptionCapacity, u'a'));

    // Each of the 100000 openings has its matching end, so it is the depth and not a missing line
    // that makes the file unacceptable. A reader that called itself for each level would risk
    // running out of stack.
    QByteArray deep = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\n";
    deep += QByteArray("BEGIN:VALARM\r\n").repeated(100000);
    deep += QByteArray("END:VALARM\r\n").repeated(100000) + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const ICalendarImport nested = importICalendar(other, deep, clock);
    EXPECT_FALSE(nested.ok);
    EXPECT_EQ(nested.error, QStringLiteral("Plik iCalendar jest niekompletny lub uszkodzony."));
}

// What kind of note an event makes, and its heading: the file's marks decide, else a yearly event's
// title; a time of day makes no meeting. The heading's own words are taken off the title.
TEST_F(ICalendarTest, HeadingsReadAsTheFileMeantThem)
{
    // The title is what the note stores, the heading what formatTitle() makes of its type and
    // title. They are UTF-16 literals, turned into QString by fromUtf16().
    struct Case
    {
        const char *properties;
        std::uint8_t type;
        const char16_t *title;
        const char16_t *heading;
    };
    // A heading's words are removed without regard to case, with one space after them: "urodziny
    // Oli" leaves " Oli". They must be whole words, so "Urodzinowe party" is no birthday. Words of
    // another kind stay, as in an anniversary called "Urodziny firmy". Without a yearly rule or a
    // category, "Urodziny Kasi" remains an ordinary event.
    const Case cases[] = {
        { "DTSTART:20300105T190000\r\nSUMMARY:Próba chóru", ntEvent, u"Próba chóru", u"Próba chóru" },
        { "DTSTART;VALUE=DATE:19920105\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Urodziny Kasi", ntBirthday, u"Kasi",
            u"Urodziny Kasi" },
        { "DTSTART;VALUE=DATE:19920105\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:urodziny  Oli", ntBirthday, u" Oli",
            u"Urodziny  Oli" },
        { "DTSTART;VALUE=DATE:19920105\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Urodzinowe party", ntAnniversary,
            u"Urodzinowe party", u"Rocznica Urodzinowe party" },
        { "DTSTART;VALUE=DATE:19920105\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Rocznica ślubu", ntAnniversary,
            u"ślubu", u"Rocznica ślubu" },
        { "DTSTART;VALUE=DATE:19920105\r\nCATEGORIES:BIRTHDAY\r\nSUMMARY:Urodziny Jana", ntBirthday, u"Jana",
            u"Urodziny Jana" },
        { "DTSTART;VALUE=DATE:19920105\r\nCATEGORIES:Birthday\r\nSUMMARY:Jan", ntBirthday, u"Jan",
            u"Urodziny Jan" },
        { "DTSTART;VALUE=DATE:19920105\r\nCATEGORIES:ANNIVERSARY\r\nSUMMARY:Urodziny firmy", ntAnniversary,
            u"Urodziny firmy", u"Rocznica Urodziny firmy" },
        { "DTSTART:20300105T100000\r\nCATEGORIES:MEETING\r\nSUMMARY:Spotkanie z Janem", ntMeeting, u"Janem",
            u"Spotkanie z Janem" },
        { "DTSTART:20300105T100000\r\nSUMMARY:Spotkanie z Janem", ntEvent, u"Spotkanie z Janem",
            u"Spotkanie z Janem" },
        { "DTSTART;VALUE=DATE:20300105\r\nSUMMARY:Urodziny Kasi", ntEvent, u"Urodziny Kasi",
            u"Urodziny Kasi" },
        { "DTSTART;VALUE=DATE:19920105\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Dzień Matki", ntAnniversary,
            u"Dzień Matki", u"Rocznica Dzień Matki" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.properties);
        TCalendar fresh(nullptr, store.path(), clock);
        // VERSION and PRODID are left out, so the import may not insist on them.
        const QByteArray text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + QByteArray(c.properties)
            + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        ASSERT_EQ(importICalendar(fresh, text, clock).added, 1);
        const NoteRecord &note = *fresh.item(0);
        // Compared as int so that a failure prints numbers and not characters.
        EXPECT_EQ(int(note.eventType()), int(c.type));
        EXPECT_EQ(note.title(), QString::fromUtf16(c.title));
        EXPECT_EQ(formatTitle(note.eventType(), note.title()), QString::fromUtf16(c.heading));
    }
}

// The program's own export read back adds nothing and keeps every heading, also for titles that
// start with a heading's words, hold control characters, or dates the years after 3000.
TEST_F(ICalendarTest, OwnExportImportedAgainAddsNothing)
{
    // Each title tests a way in which the round trip could alter a note. A birthday called
    // "Urodziny Kasi" is exported as "Urodziny Urodziny Kasi": the import takes off one heading
    // and the title is whole again. Without the added heading, reading it back would leave "Kasi".
    const std::vector<NoteRecord> notes {
        makeNote(ntBirthday, QStringLiteral("Kasi"), QDate(1992, 1, 5)),
        makeNote(ntBirthday, QStringLiteral("Urodziny Kasi"), QDate(1992, 1, 6)),
        makeNote(ntAnniversary, QStringLiteral("Urodziny firmy"), QDate(1990, 2, 1)),
        makeNote(ntAnniversary, QStringLiteral("Rocznica"), QDate(1990, 2, 2)),
        makeNote(ntMeeting, QStringLiteral("Spotkanie z Janem"), QDate(2030, 3, 1)),
        makeNote(ntEvent, QStringLiteral("Urodziny Oli"), QDate(2030, 3, 2)),
        makeNote(ntEvent, QStringLiteral("Rocznica ślubu"), QDate(2030, 3, 3)),
        makeNote(ntTask, QStringLiteral("Strona\fdruga\x01"), QDate(2030, 3, 4), QStringLiteral("a\fb\r\nc")),
        makeNote(ntEvent, QStringLiteral("Daleko"), QDate(3001, 1, 2)),
        makeNote(ntTask, QStringLiteral("Koniec"), QDate(9999, 12, 31)),
        makeNote(ntBirthday, QString(), QDate(1980, 4, 4)),
    };
    store.insert(notes);
    const ICalendarExport exported = exportICalendar(store, clock);
    EXPECT_EQ(exported.exported, int(notes.size()));
    EXPECT_FALSE(exported.text.contains("00000000"));
    EXPECT_TRUE(exported.text.contains("DTSTART;VALUE=DATE:30010102\r\n"));
    EXPECT_TRUE(exported.text.contains("SUMMARY:Urodziny Urodziny Kasi\r\n"));
    // The form feed and the control character each become a space, which is why the line ends in
    // one.
    EXPECT_TRUE(exported.text.contains("SUMMARY:Strona druga \r\n"));

    // The store still holds the title with its control characters, while the text has spaces. The
    // import must treat the two as the same note, or each import of the program's own file would
    // add it again.
    const ICalendarImport again = importICalendar(store, exported.text, clock);
    ASSERT_TRUE(again.ok);

    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyPresent, int(notes.size()));

    // Reading into an empty store shows what the import makes of the text itself, without any help
    // from notes already present.
    TCalendar back(nullptr, store.path(), clock);
    ASSERT_EQ(importICalendar(back, exported.text, clock).added, int(notes.size()));
    ASSERT_EQ(back.count(), store.count());
    // Index by index works because the export follows the store's order and notes are sorted in
    // the same way on their return.
    for (int i = 0; i < store.count(); ++i) {
        SCOPED_TRACE(store.item(i)->title().toStdString());
        EXPECT_EQ(back.item(i)->eventType(), store.item(i)->eventType());
        EXPECT_EQ(back.item(i)->date(), store.item(i)->date());
        // Headings are compared with whitespace reduced, since the control characters came back as
        // spaces.
        EXPECT_EQ(formatTitle(back.item(i)->eventType(), back.item(i)->title()).simplified(),
            formatTitle(store.item(i)->eventType(), store.item(i)->title())
                .replace(u'\f', u' ')
                .replace(u'\x01', u' ')
                .simplified());
    }
}

// Builds a calendar of numbered events, each with a title of its own. Event i falls i % 3650 days
// after 1 January 2030, so event 1 is on 2 January 2030, and the dates start over after 29
// December 2039. A first number beyond an earlier calendar's last gives events that differ from
// all of its own.
QByteArray manyEvents(int events, int firstNumber = 0)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//EN\r\n";
    for (int i = firstNumber; i < firstNumber + events; ++i) {
        const QDate date = QDate(2030, 1, 1).addDays(i % 3650);
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i)
            + "@example.org\r\nDTSTART;VALUE=DATE:" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
            + "\r\nSUMMARY:Zdarzenie " + QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The notes file holds no more than MaxNoteRecords notes: an import adds up to that many, in file
// order, and counts the rest; events already present still count as present.
TEST_F(ICalendarTest, TheStoreNeverGrowsPastWhatTheNotesFileHolds)
{
    // Equal to event 0 of the calendar below, so one event is already present and takes no further
    // place.
    store.insert(makeNote(ntEvent, QStringLiteral("Zdarzenie 0"), QDate(2030, 1, 1)));
    const int refreshes = list.clicks;
    constexpr int Events = 100000;

    const ICalendarImport result = importICalendar(store, manyEvents(Events), clock);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.alreadyPresent, 1);
    EXPECT_EQ(result.added, MaxNoteRecords - 1);
    // Of 100000 events one is present and 65535 are added, which leaves 34464, the same as 100000
    // less 65536.
    EXPECT_EQ(result.overLimit, Events - MaxNoteRecords);
    EXPECT_EQ(result.skipped(), result.overLimit);
    EXPECT_EQ(store.count(), MaxNoteRecords);
    // The notes go in together. Refilling the list for each of them would repeat the work 65535
    // times.
    EXPECT_EQ(list.clicks, refreshes + 1) << "one refill of the list";
    EXPECT_EQ(list.items.size(), MaxNoteRecords);
    for (int i = 1; i < store.count(); ++i) {
        const NoteRecord &a = *store.item(i - 1);
        const NoteRecord &b = *store.item(i);
        // Neighbours may share a day, so the comparison allows equal pairs; the year is left out
        // as in the store's own order.
        ASSERT_LE(std::pair(a.month(), a.day()), std::pair(b.month(), b.day()));
    }

    // A full store takes nothing more, and the notes it holds still count as present.
    const std::vector<NoteRecord> before = store.notes();
    // Numbers 100000 to 100002 did not occur in the first calendar, so none of them is present and
    // a full store has to turn them away.
    const ICalendarImport full = importICalendar(store, manyEvents(3, Events), clock);
    EXPECT_EQ(full.added, 0);
    EXPECT_EQ(full.overLimit, 3);
    // Events 0 to 2 are surely among the notes kept, because the places were filled in file order.
    EXPECT_EQ(importICalendar(store, manyEvents(3), clock).alreadyPresent, 3);
    EXPECT_EQ(store.notes(), before);
}

// A reading made while the store changed is checked again when it is added.
TEST_F(ICalendarTest, NotesReadAreCheckedAgainstTheStoreAsItIsWhenAdded)
{
    // Reads three events without adding anything to the store; they come back as notes in the
    // reading. What is inserted below happens between the two steps.
    ICalendarReading reading = readICalendar(manyEvents(3), clock.now(), icalendarTarget(store));
    ASSERT_TRUE(reading.result.ok);
    EXPECT_EQ(reading.notes.size(), 3u);
    store.insert(makeNote(ntEvent, QStringLiteral("Zdarzenie 1"), QDate(2030, 1, 2)));
    std::vector<NoteRecord> others;
    // With "Zdarzenie 1" inserted above, these 65534 tasks bring the store to 65535 notes and
    // leave one place free.
    for (int i = 0; i < MaxNoteRecords - 2; ++i)
        others.push_back(makeNote(ntTask, QString::number(i), QDate(2030, 5, 5)));
    store.insert(others);

    // Event 0 takes the last place, event 1 is now present and event 2 finds the store full. The
    // counts from the reading would have said three added.
    const ICalendarImport result = addICalendarNotes(store, reading);
    EXPECT_EQ(result.alreadyPresent, 1);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.overLimit, 1);
    EXPECT_EQ(store.count(), MaxNoteRecords);
}

TEST_F(ICalendarTest, FilesThatCannotBeReadOrAreTooLargeAreRefused)
{
    QTemporaryDir dir;
    const ICalendarImport missing
        = importICalendarFile(store, dir.filePath(QStringLiteral("brak.ics")), clock);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("Nie można odczytać pliku")))
        << missing.error.toStdString();

    QFile huge(dir.filePath(QStringLiteral("duży.ics")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The file begins like a calendar, so it is refused for its size and not for its content.
    ASSERT_TRUE(huge.write("BEGIN:VCALENDAR\r\n") > 0);
    ASSERT_TRUE(huge.resize(MaxICalendarFileSize + 1)); // sparse: no disk space used
    // Closing writes out what is still buffered, so the import sees the opening line and the full
    // size.
    huge.close();
    const ICalendarImport tooLarge = importICalendarFile(store, huge.fileName(), clock);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.error.contains(QStringLiteral("za duży"))) << tooLarge.error.toStdString();
    EXPECT_EQ(store.count(), 0);

    const QString good = dir.filePath(QStringLiteral("dobry.ics"));
    ASSERT_TRUE(test::writeFile(good, ics(Mixed)));
    // A file that can be read goes the same way as a text passed in memory: six notes from seven
    // entries, the undated task being left out.
    const ICalendarImport read = importICalendarFile(store, good, clock);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.added, 6);
}

} // namespace
} // namespace rz
