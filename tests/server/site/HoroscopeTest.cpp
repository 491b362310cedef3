// The horoscope: the sign of a birth date, the signs' texts from their fortune file, the biorhythm
// and its picture.
#include "server/site/Horoscope.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace rz::server;

namespace {

// Each sign is tried on its first and last day, so a boundary that is off by one fails on one side
// of it. Koziorożec is the sign that crosses the new year: it holds both 22 to 31 December and 1
// to 20 January, so a plain comparison of start and end days would lose one of its halves.
TEST(HoroscopeTest, SignsChangeOnTheFirstDaysTheFileGives)
{
    struct Case
    {
        int month;
        int day;
        const char *sign;
    };
    const QList<Case> cases = {
        { 1, 1, "Koziorożec" },
        { 1, 20, "Koziorożec" },
        { 1, 21, "Wodnik" },
        { 2, 19, "Wodnik" },
        { 2, 20, "Ryby" },
        { 2, 29, "Ryby" },
        { 3, 20, "Ryby" },
        { 3, 21, "Baran" },
        { 4, 20, "Baran" },
        { 4, 21, "Byk" },
        { 5, 20, "Byk" },
        { 5, 21, "Bliźnięta" },
        { 6, 21, "Bliźnięta" },
        { 6, 22, "Rak" },
        { 7, 22, "Rak" },
        { 7, 23, "Lew" },
        { 8, 23, "Lew" },
        { 8, 24, "Panna" },
        { 9, 22, "Panna" },
        { 9, 23, "Waga" },
        { 10, 23, "Waga" },
        { 10, 24, "Skorpion" },
        { 11, 22, "Skorpion" },
        { 11, 23, "Strzelec" },
        { 12, 21, "Strzelec" },
        { 12, 22, "Koziorożec" },
        { 12, 31, "Koziorożec" },
    };
    for (const Case &c : cases) {
        // 29 February needs a leap year: QDate(1981, 2, 29) would be invalid, so that row alone is
        // asked of 1980.
        const int year = c.month == 2 && c.day == 29 ? 1980 : 1981;
        const int sign = zodiacSignOf(QDate(year, c.month, c.day));
        EXPECT_EQ(zodiacSigns().at(sign).name, QString::fromUtf8(c.sign)) << c.day << "." << c.month;
    }
    // The index counts from Baran, not from January: 0 starts on 21 March, 9 spans the new year
    // and 11 ends the circle. The days printed must agree with the boundaries tried above.
    EXPECT_EQ(zodiacSignDays(0), QStringLiteral("21 marca – 20 kwietnia"));
    EXPECT_EQ(zodiacSignDays(9), QStringLiteral("22 grudnia – 20 stycznia"));
    EXPECT_EQ(zodiacSignDays(11), QStringLiteral("20 lutego – 20 marca"));
}

TEST(HoroscopeTest, BiorhythmIsASineOfTheDaysSinceBirth)
{
    const QDate born(1980, 3, 5);
    struct Case
    {
        int days;
        int period;
        double value;
    };
    // The value is sin(2π · days / period). A quarter of 28 days gives 1, three quarters give -1,
    // and 11 of 33 days give sin(2π/3), about 0.866. Whole periods drop out, so 14007 days equal
    // 7. A day before the birth goes on along the same curve and is not held at zero.
    const QList<Case> cases = {
        { 0, 23, 0.0 },
        { 7, 28, 1.0 },
        { 14, 28, 0.0 },
        { 21, 28, -1.0 },
        { 28 * 500 + 7, 28, 1.0 },
        { 23 * 3, 23, 0.0 },
        { 33 * 10 + 11, 33, std::sin(2 * M_PI / 3) },
        { -7, 28, -1.0 },
    };
    for (const Case &c : cases)
        EXPECT_NEAR(biorhythm(born, born.addDays(c.days), c.period), c.value, 1e-9)
            << c.days << "/" << c.period;
}

TEST(HoroscopeTest, PictureIsWellFormedSvgWithTodayAndALegend)
{
    const QDate born(1980, 3, 5);
    // 11207 days are 400 whole periods of 28 and a quarter of the next, hence the 100% looked for
    // in the legend.
    const QDate today = born.addDays(28 * 400 + 7); // emotional at its top
    const QString svg = biorhythmSvg(born, today);
    QXmlStreamReader xml(svg);
    int polylines = 0;
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == u"polyline")
                ++polylines;
            // This check has to come after the one for polyline: readElementText moves the reader
            // on to the closing tag. It also raises an error if the text holds a child element,
            // which the check after the loop then reports.
            if (xml.name() == u"text")
                texts << xml.readElementText();
        }
    }
    // atEnd is also true after a parse error, so the loop ends on a broken picture too. Without
    // this stop the counts below would be taken from half a picture.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(polylines, 3);
    EXPECT_TRUE(texts.contains(QStringLiteral("dziś")));
    EXPECT_TRUE(texts.contains(QStringLiteral("emocjonalny 100%"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("<title>Biorytm na dziś: fizyczny")));
}

TEST(HoroscopeTest, TextsComeFromTheLongestEntryOfEachSign)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("znaki"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Baran has its longer entry first and Skorpion has it second, so taking simply the first or
    // the last entry fails for one of them. The dates come in two spellings, with and without
    // dots, and what follows them is the planet, which may be several words. The last entry
    // belongs to no sign.
    file.write(QStringLiteral("Baran\n\n21.III - 20.IV Mars\n\nBaran dużo czyta,\nprzeważnie gazety.\n\n"
                              "Drugi akapit.\n\nSpod znaku Barana: ktoś\nznany.\n%\n"
                              "Skorpion\n\n24 X - 22 XI Mars\n\nSkorpion\n%\n"
                              "Skorpion\n\n24 X - 22 XI Mars i Pluton\n\nSkorpion <b>kłuje</b>.\n\n"
                              "Urodzeni pod znakiem Skorpiona: ktoś.\n%\n"
                              "Baran\n\n21.III - 20.IV Mars\n\nDruga wersja.\n%\n"
                              "Nieznak\n\nCoś.\n%\n")
                   .toUtf8());
    // The texts are read through the path, not through this object, so the buffered bytes must be
    // on disk first.
    file.close();
    const ZodiacTexts texts(path);
    const ZodiacTexts::Text aries = texts.text(0);
    EXPECT_EQ(aries.planet, QStringLiteral("Mars"));
    // Lines of one paragraph are joined with a space and a blank line starts a new one. The
    // closing paragraph on people born under the sign is dropped.
    EXPECT_EQ(aries.paragraphs,
        (QStringList {
            QStringLiteral("Baran dużo czyta, przeważnie gazety."), QStringLiteral("Drugi akapit.") }));
    const ZodiacTexts::Text scorpio = texts.text(7);
    EXPECT_EQ(scorpio.planet, QStringLiteral("Mars i Pluton"));
    // The markup stays raw in the texts; escaping is left to the page, as checked below.
    EXPECT_EQ(scorpio.paragraphs, QStringList { QStringLiteral("Skorpion <b>kłuje</b>.") });
    // Byk has no entry in this file: the answer is an empty text, not a failure.
    EXPECT_TRUE(texts.text(1).paragraphs.isEmpty());

    // Escaped in the page; a sign without text says where the texts come from.
    const QString page = horoscopeHtml(QDate(1980, 11, 1), QDate(2027, 1, 5), texts);
    EXPECT_TRUE(page.contains(QStringLiteral("Horoskop: Skorpion")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;kłuje")));
    EXPECT_FALSE(page.contains(QStringLiteral("Urodzeni pod")));
    // 1 May falls to Byk and the file does not exist, so the page has to name the package instead
    // of a text.
    EXPECT_TRUE(horoscopeHtml(QDate(1980, 5, 1), QDate(2027, 1, 5), ZodiacTexts(dir.filePath("brak")))
                    .contains(QStringLiteral("fortunes-pl")));
}

TEST(HoroscopeTest, DebiansFileHasATextForEverySign)
{
    if (!QFileInfo::exists(ZodiacTexts::defaultPath()))
        GTEST_SKIP() << "fortunes-pl is not installed";
    const ZodiacTexts texts(ZodiacTexts::defaultPath());
    for (int sign = 0; sign < zodiacSigns().size(); ++sign) {
        SCOPED_TRACE(zodiacSigns().at(sign).name.toStdString());
        const ZodiacTexts::Text text = texts.text(sign);
        EXPECT_FALSE(text.planet.isEmpty());
        EXPECT_FALSE(text.paragraphs.isEmpty());
        for (const QString &paragraph : text.paragraphs)
            EXPECT_FALSE(paragraph.contains(QStringLiteral("Hitler")));
    }
    // Its first "Ryby" is cut short in the middle of a sentence; the second is whole.
    EXPECT_TRUE(texts.text(11).paragraphs.join(u' ').contains(QStringLiteral("przemycanym alkoholu")));
}

} // namespace
