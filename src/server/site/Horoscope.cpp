#include "server/site/Horoscope.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace rz::server {

QString zodiacSign(QDate born)
{
    // The first day of each sign, in calendar order from Capricorn's second part.
    struct Start
    {
        int month;
        int day;
        const char16_t *name;
    };
    static const Start starts[] = {
        { 1, 20, u"Wodnik" },
        { 2, 19, u"Ryby" },
        { 3, 21, u"Baran" },
        { 4, 20, u"Byk" },
        { 5, 21, u"Bliźnięta" },
        { 6, 22, u"Rak" },
        { 7, 23, u"Lew" },
        { 8, 23, u"Panna" },
        { 9, 23, u"Waga" },
        { 10, 23, u"Skorpion" },
        { 11, 22, u"Strzelec" },
        { 12, 22, u"Koziorożec" },
    };
    QString sign = QStringLiteral("Koziorożec");
    for (const Start &start : starts) {
        if (born.month() > start.month || (born.month() == start.month && born.day() >= start.day))
            sign = QString::fromUtf16(start.name);
    }
    return sign;
}

int biorhythmPercent(QDate born, QDate day, int periodDays)
{
    const double days = double(born.daysTo(day));
    return int(std::lround(100.0 * std::sin(2.0 * std::numbers::pi * days / periodDays)));
}

QString horoscopeHtml(QDate born, QDate today)
{
    static const QStringList forecasts = {
        QStringLiteral("Dzień sprzyja nowym znajomościom. Nie odkładaj ważnej rozmowy na później."),
        QStringLiteral("W pracy czeka Cię miła niespodzianka. Wieczór spędź w gronie bliskich."),
        QStringLiteral("Uważaj na pochopne decyzje finansowe. Dobry czas na porządki."),
        QStringLiteral("Energia Cię roznosi: wykorzystaj ją na spacer lub trening."),
        QStringLiteral("Ktoś z dawnych znajomych da o sobie znać. Warto odpowiedzieć."),
        QStringLiteral("Spokojny dzień. Znajdź chwilę na dobrą książkę."),
        QStringLiteral("Twoja cierpliwość zostanie nagrodzona jeszcze przed weekendem."),
    };
    const QString sign = zodiacSign(born);
    const QString forecast = forecasts.at((today.dayOfYear() + int(sign.size())) % forecasts.size());
    const int physical = biorhythmPercent(born, today, 23);
    const int emotional = biorhythmPercent(born, today, 28);
    const int intellectual = biorhythmPercent(born, today, 33);
    return QStringLiteral("<h2>Horoskop: %1</h2>\n<p class=\"horoscope\">%2</p>\n"
                          "<h2>Biorytm</h2>\n<p class=\"biorhythm\">Fizyczny: %3%, emocjonalny: %4%, "
                          "intelektualny: %5%.</p>\n")
        .arg(sign, forecast, QString::number(physical), QString::number(emotional),
            QString::number(intellectual));
}

} // namespace rz::server
