/*
 * Turns the date text of a feed into a UTC QDateTime. parseFeedDate trims the text, bounds its
 * length and picks a parser by its first characters, and the parser checks the parts and converts
 * them. Text that does not fit gives an invalid QDateTime, so callers test isValid() rather than
 * expect an error.
 */
#include "server/feeds/FeedDate.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace rz::server {

namespace {

// The offset from UTC in seconds of an RFC 822 zone, or nullopt for a name it does not know.
std::optional<int> zoneOffset(QStringView zone)
{
    // The zone is optional in the RFC 822 pattern, so a date without one counts as UTC.
    if (zone.isEmpty())
        return 0;
    if (zone.size() == 5 && (zone[0] == u'+' || zone[0] == u'-')) {
        bool ok = false;
        const int value = zone.sliced(1).toInt(&ok);
        // The last two digits are minutes: "+0130" gives 130, so 1 * 3600 + 30 * 60 = 5400
        // seconds, while "+0175" is refused.
        if (!ok || value % 100 >= 60)
            return std::nullopt;
        const int seconds = (value / 100) * 3600 + (value % 100) * 60;
        return zone[0] == u'-' ? -seconds : seconds;
    }
    static const struct
    {
        const char *name;
        int hours;
    } zones[] = {
        { "UT", 0 },
        { "UTC", 0 },
        { "GMT", 0 },
        { "Z", 0 },
        { "WET", 0 },
        { "BST", 1 },
        { "CET", 1 },
        { "CEST", 2 },
        { "EET", 2 },
        { "EEST", 3 },
        { "EST", -5 },
        { "EDT", -4 },
        { "CST", -6 },
        { "CDT", -5 },
        { "MST", -7 },
        { "MDT", -6 },
        { "PST", -8 },
        { "PDT", -7 },
    };
    for (const auto &z : zones) {
        if (zone.compare(QLatin1String(z.name), Qt::CaseInsensitive) == 0)
            return z.hours * 3600;
    }
    return std::nullopt;
}

QDateTime parseRfc822(QStringView text)
{
    // The weekday is skipped without being compared with the date. Letters after the first three
    // of the month are ignored, so "Sept" reads as "Sep".
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:[A-Za-z]+\s*,?\s*)?(\d{1,2})\s+([A-Za-z]{3})[A-Za-z]*\.?\s+(\d{2,4})\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?\s*([+-]\d{4}|[A-Za-z]{1,4})?$)"));
    const QRegularExpressionMatch m = form.match(text.toString());
    if (!m.hasMatch())
        return {};
    static const QStringList months
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    // An unknown month gives -1 + 1 = 0, which is refused below.
    const int month = int(months.indexOf(m.captured(2).toLower())) + 1;
    int year = m.capturedView(3).toInt();
    // Two digits pivot at 50: "49" is 2049 and "50" is 1950.
    if (m.capturedView(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, m.capturedView(1).toInt());
    // Missing seconds are an empty capture, which toInt() reads as 0.
    const QTime time(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    const std::optional<int> offset = zoneOffset(m.capturedView(7));
    if (month == 0 || !date.isValid() || !time.isValid() || !offset)
        return {};
    return QDateTime(date, time, QTimeZone(*offset)).toUTC();
}

QDateTime parseRfc3339(QStringView text)
{
    // Lower-case "t" and "z" and a space between date and time are accepted this way.
    const QString upper = text.toString().toUpper().replace(u' ', u'T');
    if (upper.size() == 10) {
        const QDate date = QDate::fromString(upper, Qt::ISODate);
        return date.isValid() ? QDateTime(date, QTime(0, 0), QTimeZone::utc()).toUTC() : QDateTime();
    }
    // A time without its zone is not RFC 3339; Qt would take it for local time.
    static const QRegularExpression zoned(QStringLiteral(R"((Z|[+-]\d{2}:?\d{2})$)"));
    if (!zoned.match(upper).hasMatch())
        return {};
    const QDateTime moment = QDateTime::fromString(upper, Qt::ISODateWithMs);
    return moment.isValid() ? moment.toUTC() : QDateTime();
}

} // namespace

QDateTime parseFeedDate(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 64)
        return {};
    // The length test must come before trimmed[4], which would otherwise read past a short text.
    if (trimmed.front().isDigit() && trimmed.size() >= 10 && trimmed[4] == u'-')
        return parseRfc3339(trimmed);
    return parseRfc822(trimmed);
}

} // namespace rz::server
