#pragma once

#include "core/notes/NoteRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <atomic>
#include <vector>

namespace rz {

class Clock;
class TCalendar;

// Notes to and from iCalendar files (RFC 5545), the format other calendar programs exchange.

// Files larger than this are refused before they are read into memory.
inline constexpr qint64 MaxICalendarFileSize = 64 * 1024 * 1024;

// What an import did. When ok is false nothing was read, the store is unchanged and error says why
// in the program's words; the counts are then zero.
struct ICalendarImport
{
    bool ok = false;
    QString error;
    // New notes put into the store.
    int added = 0;
    // Events matching a note already in the store, or an earlier event of the same file: same type,
    // date and title.
    int alreadyPresent = 0;
    // Events the store cannot hold, by reason: no date (no start, no due date), a date outside the
    // years 1 to 9999, a one-off dated before yesterday (the store would drop it at its next save),
    // other (cancelled, or a changed single occurrence of a recurring event), and new notes past the
    // number of notes the notes file holds (MaxNoteRecords: the notes up to it are added).
    int undated = 0;
    int outsideYears = 0;
    int past = 0;
    int other = 0;
    int overLimit = 0;

    int skipped() const { return undated + outsideYears + past + other + overLimit; }
};

// The notes an iCalendar text gives, read apart from the store (on any thread), and what was
// counted on the way; added counts the notes.
struct ICalendarReading
{
    ICalendarImport result;
    std::vector<NoteRecord> notes;
};

// What an import compares against: the identities (type, date and title) of the notes already
// stored, and how many more notes the store may take.
struct ICalendarTarget
{
    QSet<QByteArray> known;
    qsizetype room = 0;
};
ICalendarTarget icalendarTarget(const TCalendar &store);

// Reads the events and tasks of an iCalendar text (UTF-8) as notes:
// - an event marked as a birthday (CATEGORIES holding BIRTHDAY or "Urodziny", an X-...-BIRTHDAY
//   property, or X-NEXTCLOUD-BC-FIELD-TYPE BDAY) becomes a birthday, one marked as an anniversary
//   (CATEGORIES ANNIVERSARY or "Rocznica", X-...-ANNIVERSARY, field type ANNIVERSARY or DEATHDATE)
//   an anniversary, one marked as a meeting (CATEGORIES MEETING, APPOINTMENT or "Spotkanie") a
//   meeting, whether it repeats or not;
// - an unmarked event that repeats every year becomes a birthday when its title starts with the word
//   "Urodziny", else an anniversary;
// - any other event becomes an event, whose heading is its own title; a to-do becomes a task, dated
//   by its due date, else by its start.
// The title is SUMMARY without the heading's own words where it starts with them ("Urodziny Kasi"
// gives the birthday "Kasi", which reads "Urodziny Kasi" again), line breaks and other control
// characters become spaces; the description is DESCRIPTION (line breaks CR LF); both are cut to
// what the record holds, characters Windows-1250 lacks become '?'. A note is dated by the event's
// start (for a recurring event its first occurrence) as a date in now's time zone: a time in a
// named zone is converted through the system's zone of that name (IANA or Windows names), a time in
// a zone the system does not know is taken as it is written, like all-day dates and floating times;
// the file's own zone definitions are not expanded. Notes matching one in target.known or an earlier
// one of the text count as present; new notes past target.room count as over the limit. Nothing is
// read when the text is not a whole iCalendar object. Time and memory grow with the text's length
// alone. When cancel becomes true the reading stops and reports nothing read.
ICalendarReading readICalendar(QByteArrayView text, const QDateTime &now, const ICalendarTarget &target,
    const std::atomic<bool> *cancel = nullptr);
// The same for a file: refuses files that cannot be read or exceed MaxICalendarFileSize.
ICalendarReading readICalendarFile(const QString &path, const QDateTime &now, const ICalendarTarget &target,
    const std::atomic<bool> *cancel = nullptr);
// Puts notes read into the store, checked again against what it holds now (it may have changed
// since the reading began); sorts and refreshes its list once. Returns the counts of the whole import.
ICalendarImport addICalendarNotes(TCalendar &store, ICalendarReading reading);

// Reads and adds in one step.
ICalendarImport importICalendar(TCalendar &store, const QByteArray &text, const Clock &clock);
ICalendarImport importICalendarFile(TCalendar &store, const QString &path, const Clock &clock);

// What an export produced.
struct ICalendarExport
{
    // The iCalendar text, UTF-8, CR LF line ends, long lines folded.
    QByteArray text;
    int exported = 0;
    // Notes whose stored date is no calendar date of the years 1 to 9999.
    int skipped = 0;
};

// The store's notes as an iCalendar object: birthdays and anniversaries as all-day events that
// repeat every year (CATEGORIES BIRTHDAY or ANNIVERSARY), meetings as all-day events with
// CATEGORIES MEETING, events as all-day events, tasks as to-dos due on their date. SUMMARY is the
// note's heading without the years (control characters as spaces), so other programs show what
// the info page shows and an import of the file gives the same notes again. Each note's UID
// is derived from its type, date and title, so exporting again gives the same UID for the same note
// and a receiving program updates it instead of adding a copy; notes equal in all three get the
// same UID with a running suffix in store order. The clock gives DTSTAMP.
ICalendarExport exportICalendar(const TCalendar &store, const Clock &clock);

} // namespace rz
