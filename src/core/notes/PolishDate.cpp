/*
 * Formats a date as Polish text from two fixed name tables, without using the system's locale.
 */
#include "core/notes/PolishDate.h"

#include <array>

namespace rz {

namespace {

constexpr std::array<const char16_t *, 7> Weekdays {
    u"Niedziela",
    u"Poniedziałek",
    u"Wtorek",
    u"Środa",
    u"Czwartek",
    u"Piątek",
    u"Sobota",
};
// Genitive, as Polish needs after a day number: "25 marca", not "25 marzec".
constexpr std::array<const char16_t *, 12> MonthsGenitive {
    u"stycznia",
    u"lutego",
    u"marca",
    u"kwietnia",
    u"maja",
    u"czerwca",
    u"lipca",
    u"sierpnia",
    u"września",
    u"października",
    u"listopada",
    u"grudnia",
};

} // namespace

QString polishLongDate(QDate date)
{
    if (!date.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7; the table starts on Sunday.
    const QString weekday = QString::fromUtf16(Weekdays[date.dayOfWeek() % 7]);
    // Months count from 1, the table from 0; the validity check above keeps the index within 0 to
    // 11.
    const QString month = QString::fromUtf16(MonthsGenitive[date.month() - 1]);
    return weekday + QStringLiteral(", ") + QString::number(date.day()) + u' ' + month;
}

} // namespace rz
