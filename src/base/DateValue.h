#pragma once

#include <QDateTime>

namespace rz {

// Stored date-times are doubles counting days since 30 December 1899 00:00 (local time): the
// integer part is the day, the fraction the time of day.

double toDateValue(const QDateTime &dateTime);
double toDateValue(QDate date);
// The local date-time a value stands for; values that are not finite or lie outside the years
// 1 to 9999 give an invalid QDateTime.
QDateTime fromDateValue(double value);
// The calendar day of a value: its integer part, truncated toward zero. Values that are not finite,
// or too large for a day number, count as day 0.
qint64 calendarDay(double value);
// A time-of-day fraction as hours and minutes, the way the program shows and passes it ("hh:nn"):
// the fraction is rounded to the millisecond, a value that is not a fraction uses its fractional part.
QString formatHourMinute(double fraction);

} // namespace rz
