#pragma once

#include <QDate>
#include <QString>

namespace rz::server {

// Polish name of the zodiac sign of a birth date.
QString zodiacSign(QDate born);

// HTML paragraphs with the day's horoscope for the sign and the three biorhythm cycles
// (physical 23, emotional 28, intellectual 33 days) on the given day, in percent.
QString horoscopeHtml(QDate born, QDate today);

// Percent of a biorhythm cycle, -100 to 100, on a day.
int biorhythmPercent(QDate born, QDate day, int periodDays);

} // namespace rz::server
