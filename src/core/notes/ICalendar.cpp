#include "core/notes/ICalendar.h"

#include "base/Windows1250.h"
#include "core/notes/Calendar.h"
#include "core/notes/NoteTables.h"
#include "core/platform/Clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <libical/ical.h>
#include <memory>

namespace rz {

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

const QString NotICalendarText = QStringLiteral("Plik nie jest kalendarzem w formacie iCalendar.");
const QString DamagedText = QStringLiteral("Plik iCalendar jest niekompletny lub uszkodzony.");

ICalendarImport failure(const QString &error)
{
    ICalendarImport result;
    result.error = error;
    return result;
}

// The same note as far as an import is concerned: type, date and title as the record holds them.
QByteArray identity(const NoteRecord &note)
{
    QByteArray key;
    key.reserve(8 + NoteRecord::TitleCapacity);
    key.append(char(note.eventType()));
    const std::int32_t year = note.year();
    key.append(reinterpret_cast<const char *>(&year), sizeof year);
    key.append(char(note.month()));
    key.append(char(note.day()));
    key.append(toWindows1250(note.title()));
    return key;
}

// Text brought to what Windows-1250 holds first, so that a cut counts characters as the record
// stores them (a character outside the BMP becomes one '?', not two).
QString storable(const QString &text)
{
    return fromWindows1250(toWindows1250(text));
}

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

bool hasCategory(icalcomponent *component, std::initializer_list<QLatin1StringView> wanted)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_CATEGORIES_PROPERTY)) {
        // One property may carry a comma-separated list.
        const QStringList values = utf8(icalproperty_get_categories(p)).split(u',');
        for (const QString &value : values)
            for (const QLatin1StringView name : wanted)
                if (value.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
    }
    return false;
}

// Markers calendar and address-book programs put on the events they make from contacts' dates: a
// property named X-...-BIRTHDAY (or -ANNIVERSARY) whose value is not a "no", or the field type of
// a contacts' birthday calendar (BDAY, ANNIVERSARY, DEATHDATE).
bool hasMarker(
    icalcomponent *component, QLatin1StringView suffix, std::initializer_list<QLatin1StringView> fieldTypes)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const QString name = utf8(icalproperty_get_x_name(p));
        const QString value = utf8(icalproperty_get_x(p)).trimmed();
        if (name.endsWith(suffix, Qt::CaseInsensitive)) {
            static const QStringList no { QStringLiteral("0"), QStringLiteral("NO"),
                QStringLiteral("FALSE") };
            if (!no.contains(value, Qt::CaseInsensitive))
                return true;
        } else if (name.compare(QLatin1StringView("X-NEXTCLOUD-BC-FIELD-TYPE"), Qt::CaseInsensitive) == 0) {
            for (const QLatin1StringView type : fieldTypes)
                if (value.compare(type, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

bool repeatsYearly(icalcomponent *component)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_YEARLY_RECURRENCE && rule.count != 1)
            return true;
    }
    return false;
}

std::uint8_t eventNoteType(icalcomponent *event, const icaltimetype &start)
{
    if (hasCategory(event, { QLatin1StringView("BIRTHDAY"), QLatin1StringView("Urodziny") })
        || hasMarker(event, QLatin1StringView("-BIRTHDAY"), { QLatin1StringView("BDAY") }))
        return ntBirthday;
    if (repeatsYearly(event)
        || hasCategory(event, { QLatin1StringView("ANNIVERSARY"), QLatin1StringView("Rocznica") })
        || hasMarker(event, QLatin1StringView("-ANNIVERSARY"),
            { QLatin1StringView("ANNIVERSARY"), QLatin1StringView("DEATHDATE") }))
        return ntAnniversary;
    if (!start.is_date
        || hasCategory(event,
            { QLatin1StringView("MEETING"), QLatin1StringView("APPOINTMENT"),
                QLatin1StringView("Spotkanie") }))
        return ntMeeting;
    return ntEvent;
}

// The calendar day of a start or due time in the local zone. All-day dates and floating times
// (no zone, or a zone the file names but neither defines nor libical knows) are local already.
QDate localDate(const icaltimetype &time, const QTimeZone &local)
{
    if (time.is_date || (!time.zone && !icaltime_is_utc(time)))
        return QDate(time.year, time.month, time.day);
    const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    const QDateTime moment(QDate(utc.year, utc.month, utc.day),
        QTime(utc.hour, utc.minute, qMin(utc.second, 59)), QTimeZone::utc());
    return local.isValid() ? moment.toTimeZone(local).date() : moment.toLocalTime().date();
}

// Fills note from a to-do or event; returns null when it makes a note, else the counter of the
// reason it does not.
int ICalendarImport::*noteOf(icalcomponent *component, const QTimeZone &local, QDate today, NoteRecord &note)
{
    if (icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED
        || icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
        return &ICalendarImport::other;

    const bool task = icalcomponent_isa(component) == ICAL_VTODO_COMPONENT;
    icaltimetype when = icaltime_null_time();
    if (task && icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY))
        when = icalcomponent_get_due(component);
    if (icaltime_is_null_time(when))
        when = icalcomponent_get_dtstart(component);
    if (icaltime_is_null_time(when))
        return &ICalendarImport::undated;

    note.setEventType(task ? std::uint8_t(ntTask) : eventNoteType(component, when));
    const QDate date = localDate(when, local);
    if (!date.isValid())
        return &ICalendarImport::outsideYears;
    note.setDate(date);
    if (!note.date().isValid())
        return &ICalendarImport::outsideYears;
    if (isExpired(note, today))
        return &ICalendarImport::past;

    QString title = utf8(icalcomponent_get_summary(component));
    title.replace(QLatin1StringView("\r\n"), QLatin1StringView(" "));
    title.replace(u'\n', u' ').replace(u'\r', u' ');
    note.setTitle(storable(title));

    QString description = utf8(icalcomponent_get_description(component));
    description.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    description.replace(u'\r', u'\n');
    description.replace(QLatin1StringView("\n"), QLatin1StringView("\r\n"));
    description = storable(description).left(NoteRecord::DescriptionCapacity);
    if (description.endsWith(u'\r')) // the cut fell inside a line break
        description.chop(1);
    note.setDescription(description);
    return nullptr;
}

QByteArray withoutByteOrderMark(const QByteArray &text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
}

} // namespace

ICalendarImport importICalendar(TCalendar &store, const QByteArray &text, const Clock &clock)
{
    icalerror_set_errors_are_fatal(0);
    const QByteArray source = withoutByteOrderMark(text);
    // The parser gives nothing back for text that is not iCalendar and for an object cut short; it
    // reads a C string, so a NUL would cut the text short where libical cannot see it.
    const Component root(source.contains('\0') ? nullptr : icalparser_parse_string(source.constData()));
    if (!root) {
        const bool begun = source.left(4096).toUpper().contains("BEGIN:VCALENDAR");
        return failure(begun ? DamagedText : NotICalendarText);
    }

    // Several calendar objects in one file come as the children of one root.
    std::vector<icalcomponent *> calendars;
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty())
        return failure(NotICalendarText);

    const QDateTime now = clock.now();
    const QTimeZone local = now.timeZone();
    const QDate today = now.date();

    QSet<QByteArray> known;
    known.reserve(store.count());
    for (const NoteRecord &note : store.notes())
        known.insert(identity(note));

    ICalendarImport result;
    result.ok = true;
    std::vector<NoteRecord> fresh;
    for (icalcomponent *calendar : calendars) {
        for (const icalcomponent_kind wanted : { ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT }) {
            for (icalcomponent *c = icalcomponent_get_first_component(calendar, wanted); c;
                 c = icalcomponent_get_next_component(calendar, wanted)) {
                NoteRecord note;
                if (int ICalendarImport::*reason = noteOf(c, local, today, note)) {
                    ++(result.*reason);
                    continue;
                }
                const QByteArray key = identity(note);
                if (known.contains(key)) {
                    ++result.alreadyPresent;
                    continue;
                }
                known.insert(key);
                fresh.push_back(note);
            }
        }
    }
    result.added = int(fresh.size());
    store.insert(fresh);
    return result;
}

ICalendarImport importICalendarFile(TCalendar &store, const QString &path, const Clock &clock)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Nie można odczytać pliku %1.").arg(path));
    if (file.size() > MaxICalendarFileSize)
        return failure(
            QStringLiteral("Plik %1 jest za duży (ponad %2 MB).").arg(path).arg(MaxICalendarFileSize >> 20));
    // A pipe or device reports no size: read no more than the limit allows.
    const QByteArray text = file.read(MaxICalendarFileSize + 1);
    if (text.size() > MaxICalendarFileSize)
        return failure(
            QStringLiteral("Plik %1 jest za duży (ponad %2 MB).").arg(path).arg(MaxICalendarFileSize >> 20));
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("Nie można odczytać pliku %1.").arg(path));
    return importICalendar(store, text, clock);
}

namespace {

icaltimetype dateValue(QDate date)
{
    icaltimetype value = icaltime_null_date();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    return value;
}

// Type, date and title name a note: the same note exported again gets the same UID.
QByteArray uidBase(std::uint8_t type, QDate date, const QString &title)
{
    QByteArray key;
    key.append(char('0' + type)).append('|');
    key.append(date.toString(Qt::ISODate).toLatin1()).append('|');
    key.append(title.toUtf8());
    return QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
}

} // namespace

ICalendarExport exportICalendar(const TCalendar &store, const Clock &clock)
{
    icalerror_set_errors_are_fatal(0);
    ICalendarExport result;

    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kalmora//Rozbudzik!//PL"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));

    const icaltimetype stamp = icaltime_from_timet_with_zone(
        time_t(clock.now().toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    QHash<QByteArray, int> uidUses;
    for (const NoteRecord &note : store.notes()) {
        const QDate date = note.date();
        if (!date.isValid()) {
            ++result.skipped;
            continue;
        }
        const std::uint8_t type = shownType(note.eventType());
        const QString title = note.title();

        QByteArray uid = uidBase(type, date, title);
        const int use = ++uidUses[uid];
        if (use > 1)
            uid += '-' + QByteArray::number(use);
        uid += "@rozbudzik";

        icalcomponent *item
            = icalcomponent_new(type == ntTask ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(item, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(item, icalproperty_new_dtstamp(stamp));
        if (type == ntTask) {
            icalcomponent_add_property(item, icalproperty_new_due(dateValue(date)));
        } else {
            icalcomponent_add_property(item, icalproperty_new_dtstart(dateValue(date)));
            // The end of an all-day event is the next day, exclusive.
            const QDate next = date.addDays(1);
            if (next.year() <= 9999)
                icalcomponent_add_property(item, icalproperty_new_dtend(dateValue(next)));
        }
        if (isRecurring(type)) {
            // A birthday does not make its day busy.
            icalcomponent_add_property(item, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            icalrecurrencetype rule;
            icalrecurrencetype_clear(&rule);
            rule.freq = ICAL_YEARLY_RECURRENCE;
            icalcomponent_add_property(item, icalproperty_new_rrule(rule));
        }
        if (type == ntBirthday)
            icalcomponent_add_property(item, icalproperty_new_categories("BIRTHDAY"));
        else if (type == ntAnniversary)
            icalcomponent_add_property(item, icalproperty_new_categories("ANNIVERSARY"));
        else if (type == ntMeeting)
            icalcomponent_add_property(item, icalproperty_new_categories("MEETING"));
        icalcomponent_add_property(item, icalproperty_new_summary(title.toUtf8().constData()));
        QString description = note.description();
        if (!description.isEmpty()) {
            description.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(u'\r', u'\n');
            icalcomponent_add_property(item, icalproperty_new_description(description.toUtf8().constData()));
        }
        icalcomponent_add_component(calendar.get(), item);
        ++result.exported;
    }

    char *text = icalcomponent_as_ical_string_r(calendar.get());
    result.text = QByteArray(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace rz
