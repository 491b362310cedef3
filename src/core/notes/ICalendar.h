#pragma once

#include <QByteArray>
#include <QString>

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
    // and other (cancelled, or a changed single occurrence of a recurring event).
    int undated = 0;
    int outsideYears = 0;
    int past = 0;
    int other = 0;

    int skipped() const { return undated + outsideYears + past + other; }
};

// Adds the events and tasks of an iCalendar text (UTF-8) to the store as notes:
// - a recurring event that repeats every year becomes a birthday when it is marked as one
//   (CATEGORIES holding BIRTHDAY or "Urodziny", an X-...-BIRTHDAY property, or
//   X-NEXTCLOUD-BC-FIELD-TYPE BDAY), else an anniversary; an event marked as a birthday or an
//   anniversary that does not repeat is taken as one all the same;
// - a to-do becomes a task, dated by its due date, else by its start;
// - any other event becomes a meeting when it starts at a time of day or is marked as a meeting
//   (CATEGORIES MEETING, APPOINTMENT or "Spotkanie"), else an event.
// A note is dated by the event's start (for a recurring event its first occurrence) as a date in the
// local time zone of the clock's now(); all-day dates and floating times are taken as they are.
// Title from SUMMARY (line breaks become spaces), description from DESCRIPTION (line breaks CR LF),
// cut to what the record holds; characters Windows-1250 lacks become '?'. Nothing is added when the
// text is not a whole iCalendar object. The store is sorted and its list refreshed once.
ICalendarImport importICalendar(TCalendar &store, const QByteArray &text, const Clock &clock);
// The same for a file: refuses files that cannot be read or exceed MaxICalendarFileSize.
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
// CATEGORIES MEETING, events as all-day events, tasks as to-dos due on their date. Each note's UID
// is derived from its type, date and title, so exporting again gives the same UID for the same note
// and a receiving program updates it instead of adding a copy; notes equal in all three get the
// same UID with a running suffix in store order. The clock gives DTSTAMP.
ICalendarExport exportICalendar(const TCalendar &store, const Clock &clock);

} // namespace rz
