#pragma once

#include <QDate>
#include <QString>

namespace rz {

// "Piątek, 25 marca": the weekday, a comma and a space, the day of the month without a leading
// zero, a space and the month in the genitive. Empty for an invalid date.
QString polishLongDate(QDate date);

} // namespace rz
