#include "core/notes/ICalendar.h"

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "base/Windows1250.h"
#include "core/notes/Calendar.h"
#include "core/notes/NoteTables.h"
#include "core/notes/NotesFile.h"
#include "core/platform/Clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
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

// Control characters (C0 and DEL) as spaces: iCalendar text may not carry them (writers drop
// some), so a title holding one would come back different from an export.
QString withoutControls(QString text, bool keepLineBreaks)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || u == 0x7F) && !(keepLineBreaks && (u == u'\r' || u == u'\n' || u == u'\t')))
            c = u' ';
    }
    return text;
}

// The same note as far as an import is concerned: type, date and title as the record holds them,
// the title's control characters taken as spaces and its runs of spaces as one (libical drops
// spaces at the end of a value).
QByteArray identity(const NoteRecord &note)
{
    QByteArray key;
    key.reserve(8 + NoteRecord::TitleCapacity);
    key.append(char(note.eventType()));
    const std::int32_t year = note.year();
    key.append(reinterpret_cast<const char *>(&year), sizeof year);
    key.append(char(note.month()));
    key.append(char(note.day()));
    key.append(toWindows1250(withoutControls(note.title(), false).simplified()));
    return key;
}

// Text brought to what Windows-1250 holds first, so that a cut counts characters as the record
// stores them (a character outside the BMP becomes one '?', not two).
QString storable(const QString &text)
{
    return fromWindows1250(toWindows1250(text));
}

// A text of the file, of which a note keeps no more than capacity characters: a long value is
// cut before it is converted (each character takes at least one byte, a line break at most two).
QString utf8(const char *text, int capacity)
{
    if (!text)
        return {};
    const qsizetype length = qsizetype(qstrnlen(text, std::size_t(capacity) * 2 + 8));
    return QString::fromUtf8(text, length);
}

bool hasCategory(icalcomponent *component, std::initializer_list<QLatin1StringView> wanted)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_CATEGORIES_PROPERTY)) {
        // One property may carry a comma-separated list.
        const QByteArrayView value(icalproperty_get_categories(p));
        for (qsizetype from = 0; from <= value.size();) {
            qsizetype to = value.indexOf(',', from);
            if (to < 0)
                to = value.size();
            const QString name = QString::fromUtf8(value.sliced(from, to - from)).trimmed();
            for (const QLatin1StringView w : wanted)
                if (name.compare(w, Qt::CaseInsensitive) == 0)
                    return true;
            from = to + 1;
        }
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
        const QString name = utf8(icalproperty_get_x_name(p), 64);
        const QString value = utf8(icalproperty_get_x(p), 16).trimmed();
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

// The words a type's heading puts before the title ("Urodziny " for a birthday), empty for types
// whose heading is the title itself.
QString headingWords(std::uint8_t type)
{
    const QString format = QString::fromUtf16(TitleFormats[shownType(type)]);
    const qsizetype at = format.indexOf(u"%s");
    return at < 0 ? QString() : format.left(at);
}

// Whether title starts with the heading's words of type (a title of the words alone counts).
bool startsWithHeading(const QString &title, std::uint8_t type)
{
    const QString words = headingWords(type);
    return !words.isEmpty()
        && (title.startsWith(words, Qt::CaseInsensitive)
            || title.compare(words.trimmed(), Qt::CaseInsensitive) == 0);
}

// The note type of an event: what the file marks it as, else what a yearly event's title says.
std::uint8_t eventNoteType(icalcomponent *event, const QString &title)
{
    if (hasCategory(event, { QLatin1StringView("BIRTHDAY"), QLatin1StringView("Urodziny") })
        || hasMarker(event, QLatin1StringView("-BIRTHDAY"), { QLatin1StringView("BDAY") }))
        return ntBirthday;
    if (hasCategory(event, { QLatin1StringView("ANNIVERSARY"), QLatin1StringView("Rocznica") })
        || hasMarker(event, QLatin1StringView("-ANNIVERSARY"),
            { QLatin1StringView("ANNIVERSARY"), QLatin1StringView("DEATHDATE") }))
        return ntAnniversary;
    if (hasCategory(event,
            { QLatin1StringView("MEETING"), QLatin1StringView("APPOINTMENT"),
                QLatin1StringView("Spotkanie") }))
        return ntMeeting;
    if (repeatsYearly(event))
        return startsWithHeading(title, ntBirthday) ? std::uint8_t(ntBirthday) : std::uint8_t(ntAnniversary);
    return ntEvent;
}

// The zone a TZID names, as the system knows it: an IANA name, a Windows name, or an IANA name
// behind a prefix ("/freeassociation.sourceforge.net/Europe/Warsaw"). Invalid when unknown: only
// names the system lists are taken (QTimeZone would read another name as a POSIX zone rule).
QTimeZone systemZone(const QByteArray &tzid)
{
    static const QSet<QByteArray> available = [] {
        const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(ids.cbegin(), ids.cend());
    }();
    const QByteArray id = tzid.trimmed();
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!iana.isEmpty())
        return QTimeZone(iana);
    for (qsizetype at = -1;;) {
        const QByteArray tail = id.mid(at + 1);
        if (available.contains(tail))
            return QTimeZone(tail);
        at = id.indexOf('/', at + 1);
        if (at < 0)
            return {};
    }
}

// Dates of a text in now's time zone. Zones are looked up once per TZID, and only a bounded number
// of distinct TZIDs are looked up at all; times in the others are taken as written.
class LocalDates
{
public:
    explicit LocalDates(const QDateTime &now)
        : m_local(now.timeZone())
    {
    }

    // The calendar day of a start or due property in the local zone.
    QDate of(icalproperty *property, const icaltimetype &time)
    {
        const QDate written(time.year, time.month, time.day);
        if (time.is_date || !written.isValid())
            return written;
        const QTime clock(time.hour, time.minute, qMin(time.second, 59));
        QTimeZone zone;
        if (icaltime_is_utc(time)) {
            zone = QTimeZone::utc();
        } else if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            zone = named(icalparameter_get_tzid(tzid));
        }
        if (!zone.isValid())
            return written; // floating, or a zone the system does not know
        const QDateTime moment(written, clock, zone);
        if (!moment.isValid())
            return written;
        return m_local.isValid() ? moment.toTimeZone(m_local).date() : moment.toLocalTime().date();
    }

private:
    static constexpr qsizetype MaxZones = 64;

    QTimeZone named(const char *tzid)
    {
        const QByteArray id(tzid ? tzid : "");
        const auto known = m_zones.constFind(id);
        if (known != m_zones.cend())
            return *known;
        if (m_zones.size() >= MaxZones)
            return {};
        return *m_zones.insert(id, systemZone(id));
    }

    QTimeZone m_local;
    QHash<QByteArray, QTimeZone> m_zones;
};

// Fills note from a to-do or event; returns null when it makes a note, else the counter of the
// reason it does not.
int ICalendarImport::*noteOf(icalcomponent *component, LocalDates &dates, QDate today, NoteRecord &note)
{
    if (icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED
        || icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
        return &ICalendarImport::other;

    const bool task = icalcomponent_isa(component) == ICAL_VTODO_COMPONENT;
    icalproperty *when = task ? icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY) : nullptr;
    icaltimetype time = when ? icalproperty_get_due(when) : icaltime_null_time();
    if (icaltime_is_null_time(time)) {
        when = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
        time = when ? icalproperty_get_dtstart(when) : icaltime_null_time();
    }
    if (icaltime_is_null_time(time))
        return &ICalendarImport::undated;

    const QDate date = dates.of(when, time);
    if (!date.isValid())
        return &ICalendarImport::outsideYears;

    QString title = utf8(icalcomponent_get_summary(component), 4 * NoteRecord::TitleCapacity);
    title = withoutControls(title, false);
    const std::uint8_t type = task ? std::uint8_t(ntTask) : eventNoteType(component, title);
    note.setEventType(type);
    note.setDate(date);
    if (!note.date().isValid())
        return &ICalendarImport::outsideYears;
    if (isExpired(note, today))
        return &ICalendarImport::past;

    // The heading puts its words back in front of the title.
    if (startsWithHeading(title, type))
        title = title.mid(qMin(title.size(), headingWords(type).size()));
    note.setTitle(storable(title));

    QString description = utf8(icalcomponent_get_description(component), NoteRecord::DescriptionCapacity);
    description.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    description.replace(u'\r', u'\n');
    description = withoutControls(description, true);
    description.replace(QLatin1StringView("\n"), QLatin1StringView("\r\n"));
    description = storable(description).left(NoteRecord::DescriptionCapacity);
    if (description.endsWith(u'\r')) // the cut fell inside a line break
        description.chop(1);
    note.setDescription(description);
    return nullptr;
}

QByteArrayView withoutByteOrderMark(QByteArrayView text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

// The logical lines of an iCalendar text: folded lines joined, line ends taken off. Each byte is
// looked at a bounded number of times, however long the lines.
class UnfoldedLines
{
public:
    explicit UnfoldedLines(QByteArrayView text)
        : m_text(text)
    {
    }

    bool next(QByteArray &line)
    {
        if (m_at >= m_text.size())
            return false;
        line.resize(0);
        append(line, m_at);
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            append(line, m_at + 1);
        return true;
    }

private:
    // Appends the physical line from `from` up to its line end and moves past that end.
    void append(QByteArray &line, qsizetype from)
    {
        const qsizetype end = m_text.indexOf('\n', from);
        const qsizetype stop = end < 0 ? m_text.size() : end;
        qsizetype length = stop - from;
        if (length > 0 && m_text[from + length - 1] == '\r')
            --length;
        line.append(m_text.data() + from, length);
        m_at = end < 0 ? m_text.size() : end + 1;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// Whether line is a BEGIN or END line (keyword "BEGIN" or "END"); name gets the component's name,
// upper case. The property name ends at its parameters or its value, as libical reads it, so both
// count the same components.
bool isComponentLine(const QByteArray &line, QByteArrayView keyword, QByteArray &name)
{
    const qsizetype colon = line.indexOf(':');
    const qsizetype semicolon = line.indexOf(';');
    const qsizetype nameEnd = colon < 0 ? semicolon : semicolon < 0 ? colon : qMin(colon, semicolon);
    if (nameEnd != keyword.size()
        || QByteArrayView(line).first(nameEnd).compare(keyword, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype valueAt = line.lastIndexOf(':');
    name = valueAt < 0 ? QByteArray() : line.mid(valueAt + 1).trimmed().toUpper();
    return true;
}

struct ParserFree
{
    void operator()(icalparser *parser) const { icalparser_free(parser); }
};

ICalendarReading readingFailure(const QString &error)
{
    ICalendarReading reading;
    reading.result = failure(error);
    return reading;
}

// Nesting deeper than this is no calendar: libical frees components recursively.
constexpr qsizetype MaxNesting = 32;

} // namespace

ICalendarTarget icalendarTarget(const TCalendar &store)
{
    ICalendarTarget target;
    target.known.reserve(store.count());
    for (const NoteRecord &note : store.notes())
        target.known.insert(identity(note));
    target.room = qMax<qsizetype>(0, qsizetype(MaxNoteRecords) - store.count());
    return target;
}

ICalendarReading readICalendar(
    QByteArrayView text, const QDateTime &now, const ICalendarTarget &target, const std::atomic<bool> *cancel)
{
    icalerror_set_errors_are_fatal(0);
    const QByteArrayView source = withoutByteOrderMark(text);
    const bool begun = source.first(qMin<qsizetype>(source.size(), 4096))
                           .toByteArray()
                           .toUpper()
                           .contains("BEGIN:VCALENDAR");
    // A NUL cuts the text short for libical, which reads C strings.
    if (source.contains('\0'))
        return readingFailure(begun ? DamagedText : NotICalendarText);

    ICalendarReading reading;
    ICalendarImport &result = reading.result;
    QSet<QByteArray> fresh;
    LocalDates dates(now);
    const QDate today = now.date();
    std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());

    // The text is walked line by line; only the events and to-dos of a calendar go through
    // libical, one at a time, so no more than one of them is held at once.
    UnfoldedLines lines(source);
    QByteArray line;
    std::vector<QByteArray> open; // names of the components begun and not yet ended
    bool calendars = false;
    bool feeding = false;
    quint64 count = 0;
    while (lines.next(line)) {
        if (cancel && (++count & 1023) == 0 && cancel->load(std::memory_order_relaxed))
            return readingFailure(QString());
        if (line.isEmpty())
            continue;
        QByteArray name;
        const bool begins = isComponentLine(line, "BEGIN", name);
        const bool ends = !begins && isComponentLine(line, "END", name);
        if (open.empty()) {
            // Outside any calendar: the text must start with one; after one, strays are skipped.
            if (begins && name == "VCALENDAR")
                calendars = true;
            else if (!calendars)
                return readingFailure(NotICalendarText);
            if (begins)
                open.push_back(name);
            continue;
        }
        if (begins) {
            if (open.size() >= MaxNesting)
                return readingFailure(DamagedText);
            open.push_back(name);
            feeding = feeding
                || (open.size() == 2 && open.front() == "VCALENDAR" && (name == "VEVENT" || name == "VTODO"));
        } else if (ends) {
            if (name != open.back())
                return readingFailure(DamagedText);
            open.pop_back();
        }
        if (!feeding)
            continue;
        // A component libical ends early (its idea of a line may differ) is dropped, and one it
        // has not ended when its END arrives makes a fresh parser for the next.
        Component component(icalparser_add_line(parser.get(), line.data()));
        if (open.size() > 1)
            continue;
        feeding = false;
        if (!component) {
            parser.reset(icalparser_new());
            continue;
        }
        NoteRecord note;
        if (int ICalendarImport::*reason = noteOf(component.get(), dates, today, note)) {
            ++(result.*reason);
            continue;
        }
        const QByteArray key = identity(note);
        if (target.known.contains(key) || fresh.contains(key)) {
            ++result.alreadyPresent;
        } else if (qsizetype(reading.notes.size()) >= target.room) {
            ++result.overLimit;
        } else {
            fresh.insert(key);
            reading.notes.push_back(note);
        }
    }
    if (!open.empty() || !calendars)
        return readingFailure(calendars || begun ? DamagedText : NotICalendarText);
    result.ok = true;
    result.added = int(reading.notes.size());
    return reading;
}

ICalendarReading readICalendarFile(
    const QString &path, const QDateTime &now, const ICalendarTarget &target, const std::atomic<bool> *cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return readingFailure(QStringLiteral("Nie można odczytać pliku %1.").arg(displayPath(path)));
    const QString tooLarge = QStringLiteral("Plik %1 jest za duży (ponad %2 MB).")
                                 .arg(displayPath(path))
                                 .arg(MaxICalendarFileSize >> 20);
    if (file.size() > MaxICalendarFileSize)
        return readingFailure(tooLarge);
    // A pipe or device reports no size: read no more than the limit allows.
    const QByteArray text = readBounded(file, MaxICalendarFileSize);
    if (text.size() > MaxICalendarFileSize)
        return readingFailure(tooLarge);
    if (file.error() != QFileDevice::NoError)
        return readingFailure(QStringLiteral("Nie można odczytać pliku %1.").arg(displayPath(path)));
    return readICalendar(text, now, target, cancel);
}

ICalendarImport addICalendarNotes(TCalendar &store, ICalendarReading reading)
{
    ICalendarImport result = reading.result;
    if (!result.ok)
        return result;
    // The store may have changed while the file was read.
    ICalendarTarget target = icalendarTarget(store);
    std::vector<NoteRecord> added;
    added.reserve(reading.notes.size());
    for (const NoteRecord &note : reading.notes) {
        const QByteArray key = identity(note);
        if (target.known.contains(key)) {
            ++result.alreadyPresent;
        } else if (qsizetype(added.size()) >= target.room) {
            ++result.overLimit;
        } else {
            target.known.insert(key);
            added.push_back(note);
        }
    }
    result.added = int(added.size());
    store.insert(added);
    return result;
}

ICalendarImport importICalendar(TCalendar &store, const QByteArray &text, const Clock &clock)
{
    return addICalendarNotes(store, readICalendar(text, clock.now(), icalendarTarget(store)));
}

ICalendarImport importICalendarFile(TCalendar &store, const QString &path, const Clock &clock)
{
    return addICalendarNotes(store, readICalendarFile(path, clock.now(), icalendarTarget(store)));
}

namespace {

// A date property made from its text: libical's own date values give years after 3000 as zeros.
icalproperty *dateProperty(icalproperty_kind kind, QDate date)
{
    icalproperty *property = icalproperty_new(kind);
    const QByteArray text = QStringLiteral("%1%2%3")
                                .arg(date.year(), 4, 10, QLatin1Char('0'))
                                .arg(date.month(), 2, 10, QLatin1Char('0'))
                                .arg(date.day(), 2, 10, QLatin1Char('0'))
                                .toLatin1();
    icalproperty_set_value(property, icalvalue_new_from_string(ICAL_DATE_VALUE, text.constData()));
    return property;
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
            icalcomponent_add_property(item, dateProperty(ICAL_DUE_PROPERTY, date));
        } else {
            icalcomponent_add_property(item, dateProperty(ICAL_DTSTART_PROPERTY, date));
            // The end of an all-day event is the next day, exclusive.
            const QDate next = date.addDays(1);
            if (next.year() <= 9999)
                icalcomponent_add_property(item, dateProperty(ICAL_DTEND_PROPERTY, next));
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
        const QString heading = withoutControls(formatTitle(type, title), false);
        icalcomponent_add_property(item, icalproperty_new_summary(heading.toUtf8().constData()));
        QString description = note.description();
        if (!description.isEmpty()) {
            description.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(u'\r', u'\n');
            description = withoutControls(description, true);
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
