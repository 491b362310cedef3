/*
 * Converts between Qt dates and day-count doubles by counting whole days from one fixed date and
 * holding the time of day as a fraction of 86400000 milliseconds.
 */
#include "base/DateValue.h"

#include <cmath>

namespace rz {

namespace {
constexpr double MsecsPerDay = 86400000.0;
const QDate &epoch()
{
    static const QDate date(1899, 12, 30);
    return date;
}
} // namespace

double toDateValue(QDate date)
{
    return double(epoch().daysTo(date));
}

double toDateValue(const QDateTime &dateTime)
{
    return toDateValue(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / MsecsPerDay;
}

QDateTime fromDateValue(double value)
{
    // 2958466 is 1 January 10000, the first day after the last one a value stands for.
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        return {};
    const double day = std::trunc(value);
    const qint64 ms = std::llround(std::fabs(value - day) * MsecsPerDay);
    const QDate date = epoch().addDays(qint64(day));
    // A fraction just under 1 can round up to 86400000 ms; it is cut to 86399999 so that rounding
    // alone does not add a whole day.
    return QDateTime(date, QTime(0, 0)).addMSecs(std::min<qint64>(ms, qint64(MsecsPerDay) - 1));
}

qint64 calendarDay(double value)
{
    // Beyond any day number a qint64 holds, the conversion would be undefined.
    constexpr double Limit = 9.0e18;
    if (!std::isfinite(value) || std::fabs(value) >= Limit)
        return 0;
    return qint64(std::trunc(value));
}

QString formatHourMinute(double fraction)
{
    double frac = std::isfinite(fraction) ? std::fabs(fraction - std::trunc(fraction)) : 0.0;
    const qint64 ms = std::llround(frac * MsecsPerDay);
    // Rounding can give a full 86400000 ms, hour 24, which the remainder turns into 00:00. A
    // fraction of 0.75 is 64800000 ms and reads 18:00.
    const int hour = int(ms / 3600000) % 24;
    const int minute = int(ms / 60000 % 60);
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace rz
