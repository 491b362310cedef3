/*
 * Builds the HTML block for a birth date: the zodiac sign with its days and description, then a
 * chart of sine curves as inline SVG. horoscopeHtml() first finds the index of the sign, and that
 * index ties the rest together: it selects the row in zodiacSigns(), the range of days and the
 * text in ZodiacTexts. The texts are read from the fortune file at the first request and kept in
 * the object. The chart needs no file, as biorhythmSvg() works it out from the two dates and the
 * table of cycles.
 */
#include "server/site/Horoscope.h"

#include "server/site/FortuneFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <numbers>

namespace rz::server {

namespace {

// Indexed by month - 1. Polish puts the month in the genitive after a day number, as in "21
// marca".
const char16_t *const monthsGenitive[] = { u"stycznia", u"lutego", u"marca", u"kwietnia", u"maja", u"czerwca",
    u"lipca", u"sierpnia", u"września", u"października", u"listopada", u"grudnia" };

struct Cycle
{
    // In days. It divides in the sine, so it must not be 0.
    int period;
    const char16_t *name;
    const char *colour;
};

// The labels, curves, dots and legend follow this order, and the legend finds its label by the
// row's index. Names and colours go into the SVG unescaped, so they must hold no markup
// characters.
const Cycle cycles[] = {
    { 23, u"fizyczny", "#d0312d" },
    { 28, u"emocjonalny", "#2e8b57" },
    { 33, u"intelektualny", "#1c5aa6" },
};

int percent(double value)
{
    // Rounds to the nearest whole percent where a plain cast would cut towards zero: 0.999 gives
    // 100, not 99.
    return int(std::lround(100.0 * value));
}

} // namespace

const QList<ZodiacSign> &zodiacSigns()
{
    // The order is part of the contract: zodiacSignDays() takes the following row as the next
    // sign, zodiacSignOf() falls back to index 9, and ZodiacTexts stores its texts by the same
    // index. The names are compared with those in the fortune file letter for letter.
    static const QList<ZodiacSign> signs = {
        { QStringLiteral("Baran"), 3, 21 },
        { QStringLiteral("Byk"), 4, 21 },
        { QStringLiteral("Bliźnięta"), 5, 21 },
        { QStringLiteral("Rak"), 6, 22 },
        { QStringLiteral("Lew"), 7, 23 },
        { QStringLiteral("Panna"), 8, 24 },
        { QStringLiteral("Waga"), 9, 23 },
        { QStringLiteral("Skorpion"), 10, 24 },
        { QStringLiteral("Strzelec"), 11, 23 },
        { QStringLiteral("Koziorożec"), 12, 22 },
        { QStringLiteral("Wodnik"), 1, 21 },
        { QStringLiteral("Ryby"), 2, 20 },
    };
    return signs;
}

int zodiacSignOf(QDate born)
{
    // The sign whose first day is the latest one on or before the birthday in its year; before
    // 21 January that is the Capricorn of the December before.
    const QList<ZodiacSign> &signs = zodiacSigns();
    // Stays when no start is reached: 10 January is 110, below the earliest start, 121. An invalid
    // date has month and day 0 and ends here too.
    int found = 9;
    int foundStart = 0;
    // Month and day as one number that sorts like the calendar. 5 March is 305; the latest start
    // not above it is 220, so the result is 11, Ryby.
    const int birthday = born.month() * 100 + born.day();
    for (int i = 0; i < signs.size(); ++i) {
        const int start = signs.at(i).month * 100 + signs.at(i).day;
        if (start <= birthday && start > foundStart) {
            found = i;
            foundStart = start;
        }
    }
    return found;
}

QString zodiacSignDays(int sign)
{
    const QList<ZodiacSign> &signs = zodiacSigns();
    const ZodiacSign &first = signs.at(sign);
    // The modulo leads from Ryby (11) back to Baran (0). For sign 9 the next first day is 21
    // January, which gives "22 grudnia – 20 stycznia". The sign must be a valid index, as at() has
    // no fallback.
    const ZodiacSign &next = signs.at((sign + 1) % signs.size());
    // The last day is the day before the next sign's first: in a leap year too, as 29 February is
    // never a first day.
    const QDate last = QDate(2001, next.month, next.day).addDays(-1);
    return QStringLiteral("%1 %2 – %3 %4")
        .arg(QString::number(first.day), QString::fromUtf16(monthsGenitive[first.month - 1]),
            QString::number(last.day()), QString::fromUtf16(monthsGenitive[last.month() - 1]));
}

ZodiacTexts::ZodiacTexts(QString path)
    : m_path(std::move(path))
{
}

QString ZodiacTexts::defaultPath()
{
    return QStringLiteral("/usr/share/games/fortunes/pl/znaki_zodiaku");
}

void ZodiacTexts::load() const
{
    static const QRegularExpression blankLines(QStringLiteral("\\n[ \\t]*\\n"));
    // Matches a block such as "21.III - 20.IV Mars": day and Roman month twice, then the planet in
    // group 1, which may be empty.
    static const QRegularExpression days(
        QStringLiteral("^\\d{1,2}\\s*[. ]\\s*[IVX]+\\s*-\\s*\\d{1,2}\\s*[. ]\\s*[IVX]+\\s*(.*)$"));
    // Sized before anything is read, so that at(sign) below is in range and a file without entries
    // leaves an empty text for each sign.
    m_texts.resize(zodiacSigns().size());
    const FortuneFile file = readFortuneFile(m_path, 1024 * 1024);
    for (const QString &entry : file.entries) {
        QStringList blocks = entry.split(blankLines, Qt::SkipEmptyParts);
        // A name needs at least one block after it; this also means constFirst() below has a block
        // to return.
        if (blocks.size() < 2)
            continue;
        const QString name = blocks.takeFirst().trimmed();
        int sign = -1;
        for (int i = 0; i < zodiacSigns().size(); ++i) {
            if (zodiacSigns().at(i).name == name)
                sign = i;
        }
        if (sign < 0)
            continue;
        // Stored at the end only if its paragraphs are longer than those already held, so an entry
        // left without paragraphs is dropped together with its planet.
        Text text;
        // A first block that is not a line of days stays in the list and counts as description.
        const QRegularExpressionMatch match = days.match(blocks.constFirst().trimmed());
        if (match.hasMatch()) {
            text.planet = match.captured(1).trimmed();
            blocks.removeFirst();
        }
        for (const QString &block : std::as_const(blocks)) {
            // Joins wrapped lines into one, so the openings tested below match even where the file
            // breaks the line inside them.
            const QString paragraph = block.simplified();
            if (paragraph.startsWith(u"Spod znaku") || paragraph.startsWith(u"Urodzeni pod znakiem"))
                continue;
            if (!paragraph.isEmpty())
                text.paragraphs.append(paragraph);
        }
        // The file holds some signs twice, once cut short: the longer text counts.
        if (text.paragraphs.join(QString()).size() > m_texts.at(sign).paragraphs.join(QString()).size())
            m_texts[sign] = text;
    }
}

ZodiacTexts::Text ZodiacTexts::text(int sign) const
{
    // The first caller runs load() while others wait. After that m_texts no longer changes and is
    // read without a lock; a later change of the file is not seen by this object.
    std::call_once(m_loaded, [this] { load(); });
    return m_texts.value(sign);
}

double biorhythm(QDate born, QDate day, int periodDays)
{
    // Negative for a day before the birth. On the day of birth the result is 0; with a period of
    // 28, day 7 gives 1 and day 21 gives -1.
    const double days = double(born.daysTo(day));
    return std::sin(2.0 * std::numbers::pi * days / periodDays);
}

QString biorhythmSvg(QDate born, QDate today)
{
    // The plot: 21 days from a week before today, 18 pixels a day, values from -1 (bottom) to 1.
    constexpr int FirstDay = -7;
    constexpr int LastDay = 14;
    constexpr double DayWidth = 18.0;
    constexpr double Left = 8.0;
    constexpr double Top = 8.0;
    constexpr double Half = 50.0;
    const double width = Left * 2 + DayWidth * (LastDay - FirstDay);
    const double zeroY = Top + Half;
    // The 34 pixels under the plot hold the dates and the legend: 142 in all, with a width of 394.
    const double height = Top + 2 * Half + 34;
    // Day -7 falls at 8, today at 134 and day 14 at 386.
    auto x = [&](double day) { return Left + (day - FirstDay) * DayWidth; };
    // SVG's y grows downwards, so the value is subtracted: 1 lies at 8, 0 at 58 and -1 at 108.
    auto y = [&](double value) { return zeroY - value * Half; };
    // QString::number() writes a decimal point in any locale, as SVG coordinates need.
    auto number = [](double value) { return QString::number(value, 'f', 1); };

    QStringList labels;
    for (const Cycle &cycle : cycles) {
        labels << QStringLiteral("%1 %2%")
                      .arg(QString::fromUtf16(cycle.name))
                      .arg(percent(biorhythm(born, today, cycle.period)));
    }
    QString out = QStringLiteral("<svg class=\"biorytm\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" "
                                 "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                                 "font-family=\"Tahoma, Verdana, sans-serif\" font-size=\"9\">\n"
                                 "<title>Biorytm na dziś: %3</title>\n")
                      .arg(number(width), number(height), labels.join(QStringLiteral(", ")));
    // Days: a light line at each, a date under every Monday and under today.
    for (int day = FirstDay; day <= LastDay; ++day) {
        const QDate date = today.addDays(day);
        out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"currentColor\" "
                              "stroke-opacity=\"0.15\"/>\n")
                   .arg(number(x(day)), number(Top), number(Top + 2 * Half));
        // A Monday next to today gets no date: it would stand 18 pixels from the label "dziś" and
        // run into it. When today is a Monday, that label takes its place.
        if (date.dayOfWeek() == 1 && std::abs(day) > 1) {
            out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" fill=\"currentColor\" "
                                  "fill-opacity=\"0.7\">%3.%4</text>\n")
                       .arg(number(x(day)), number(Top + 2 * Half + 11), QString::number(date.day()),
                           QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')));
        }
    }
    out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"currentColor\" "
                          "stroke-opacity=\"0.5\"/>\n")
               .arg(number(Left), number(zeroY), number(width - Left));
    // The curves, four points a day.
    for (const Cycle &cycle : cycles) {
        QStringList points;
        // Counts quarter days as integers from -28 to 56, so both ends are reached exactly. The
        // sine is written out here because biorhythm() takes whole dates.
        for (int step = FirstDay * 4; step <= LastDay * 4; ++step) {
            const double day = step / 4.0;
            const double value
                = std::sin(2.0 * std::numbers::pi * (double(born.daysTo(today)) + day) / cycle.period);
            points << number(x(day)) + u',' + number(y(value));
        }
        out += QStringLiteral("<polyline fill=\"none\" stroke=\"%1\" stroke-width=\"2\" points=\"%2\"/>\n")
                   .arg(QLatin1String(cycle.colour), points.join(u' '));
    }
    // Today: a bold line, its label and a dot on each curve.
    out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"currentColor\" "
                          "stroke-width=\"1.5\"/>\n"
                          "<text x=\"%1\" y=\"%4\" text-anchor=\"middle\" font-weight=\"bold\" "
                          "fill=\"currentColor\">dziś</text>\n")
               .arg(number(x(0)), number(Top - 2), number(Top + 2 * Half), number(Top + 2 * Half + 11));
    // SVG paints in document order, so the dots come after the curves to lie on top. At step 0 the
    // curve has the same value, which puts the dot on it.
    for (const Cycle &cycle : cycles) {
        out += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"%3\"/>\n")
                   .arg(number(x(0)), number(y(biorhythm(born, today, cycle.period))),
                       QLatin1String(cycle.colour));
    }
    // The legend: each cycle's colour, name and today's value.
    double legendX = Left;
    for (int i = 0; i < int(std::size(cycles)); ++i) {
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"14\" height=\"4\" fill=\"%3\"/>\n"
                              "<text x=\"%4\" y=\"%5\" fill=\"currentColor\">%6</text>\n")
                   .arg(number(legendX), number(height - 10), QLatin1String(cycles[i].colour),
                       number(legendX + 18), number(height - 6), labels.at(i));
        // Entries start at 8, 138 and 268.
        legendX += 130;
    }
    return out + QStringLiteral("</svg>\n");
}

QString horoscopeHtml(QDate born, QDate today, const ZodiacTexts &texts)
{
    const int sign = zodiacSignOf(born);
    const ZodiacTexts::Text text = texts.text(sign);
    // The paragraph stays open so that the planet, when known, can follow the days.
    QString out = QStringLiteral("<h2>Horoskop: %1</h2>\n<p class=\"c\">%2")
                      .arg(zodiacSigns().at(sign).name.toHtmlEscaped(), zodiacSignDays(sign));
    if (!text.planet.isEmpty())
        out += QStringLiteral(", planeta: %1").arg(text.planet.toHtmlEscaped());
    out += QStringLiteral("</p>\n");
    if (text.paragraphs.isEmpty()) {
        out += QStringLiteral("<p>Opis znaku pochodzi z pakietu fortunes-pl (plik znaki_zodiaku); "
                              "po jego zainstalowaniu pojawi się tutaj.</p>\n");
    }
    // Text from the file is plain, so it is escaped here; the SVG below is finished markup and is
    // added as it is.
    for (const QString &paragraph : text.paragraphs)
        out += QStringLiteral("<p class=\"horoskop\">%1</p>\n").arg(paragraph.toHtmlEscaped());
    out += QStringLiteral("<h2>Biorytm</h2>\n") + biorhythmSvg(born, today);
    return out;
}

} // namespace rz::server
