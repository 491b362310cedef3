// The resources compiled into the program: the connection-problems page, the tray pictures and the
// note type pictures.
#include "EventWait.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QWebEnginePage>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A resource that is missing and one that is empty both come back as an empty array, so callers
// test for emptiness before looking at the contents.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ConnectionPageTest, IsPolishInLatin2WithItsPartsInOrder)
{
    const QByteArray bytes = resource(QStringLiteral(":/HTMLCONNECTION"));
    ASSERT_FALSE(bytes.isEmpty());
    // The title literal below is split after its second escape because a hex escape takes in every
    // hex digit that follows, and the next letters, c and e, are such digits.
    EXPECT_TRUE(bytes.contains("charset=iso-8859-2"));
    // "ł" and "ą" as single ISO-8859-2 bytes, not UTF-8.
    EXPECT_TRUE(bytes.contains("<title>Problem z po\xb3\xb1"
                               "czeniem</title>"));

    QStringDecoder latin2("ISO-8859-2");
    const QString text = latin2.decode(bytes);
    ASSERT_FALSE(latin2.hasError());
    const QStringList parts = {
        QStringLiteral("<p>Program nie mógł nawiązać połączenia z głównym serwerem, będzie jednak do skutku "
                       "kontynuował próby nawiązania połączenia."),
        QStringLiteral("<p class=\"szary\">"),
        QStringLiteral("<h1>Brak połączenia z Internetem</h1>"),
        QStringLiteral("target=\"_blank\""),
        QStringLiteral("<h1>Firewall</h1>"),
        QStringLiteral("Rozbudzik!"),
        QStringLiteral("<h1>Chwilowe problemy z serwerem</h1>"),
        QStringLiteral("<a href=\"http://qx.kalmora.pl/\" target=\"_blank\">"),
        QStringLiteral("<a href=\"mailto:qx@kalmora.pl\">"),
    };
    // Each search starts just past the previous match, so a part that occurs only earlier in the
    // page counts as missing. After a miss the position stays where it was, and the remaining
    // parts are still checked.
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << part.toStdString();
        from = at < 0 ? from : at + part.size();
    }
}

TEST(ConnectionPageTest, LoadsInTheWebViewWithItsTitle)
{
    QWebEnginePage page;
    // Empty means that no load has finished yet, which keeps a page that never answers apart from
    // one that reports failure.
    std::optional<bool> finished;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { finished = ok; });
    page.load(QUrl(QStringLiteral("qrc:/HTMLCONNECTION")));
    rz::test::waitUntil([&] { return finished.has_value(); }, 20000);
    ASSERT_TRUE(finished.has_value()) << "the page did not load";
    EXPECT_TRUE(*finished);
    EXPECT_EQ(page.title(), QStringLiteral("Problem z połączeniem"));
}

TEST(TrayPicturesTest, GreyAndColouredInFewAndFullColour)
{
    struct Case
    {
        const char *name;
        bool coloured;
        bool fewColours;
    };
    const Case cases[] = {
        { "downloading-lowcolour", false, true },
        { "ready-lowcolour", true, true },
        { "downloading", false, false },
        { "ready", true, false },
    };
    for (const Case &c : cases) {
        for (const int size : { 16, 32 }) {
            const QString path = QStringLiteral(":/tray/%1-%2.png").arg(QLatin1String(c.name)).arg(size);
            SCOPED_TRACE(path.toStdString());
            const QImage image(path);
            ASSERT_EQ(image.size(), QSize(size, size));
            // Comparing the two booleans checks both directions: the low-colour pictures must be
            // indexed, and the full-colour ones must not be.
            EXPECT_EQ(image.format() == QImage::Format_Indexed8, c.fewColours);
            if (c.fewColours) {
                EXPECT_LE(image.colorCount(), 17);
            }
            // One format for both kinds of picture lets the same pixel loop read indexed and
            // full-colour files.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            int saturated = 0, transparent = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // fromRgba keeps the alpha channel; constructing a QColor straight from the
                    // pixel value would make it opaque, and no transparent pixel would ever be
                    // counted.
                    const QColor pixel = QColor::fromRgba(argb.pixel(x, y));
                    // Fully transparent pixels are left out of the colour count, so a colour
                    // stored under them cannot make a grey picture look coloured.
                    if (pixel.alpha() == 0)
                        ++transparent;
                    else if (pixel.hsvSaturation() > 80)
                        ++saturated;
                }
            }
            EXPECT_GT(transparent, 0);
            // A single pixel with a saturation above 80 (of 255) makes a picture coloured, so the
            // grey ones may not have even one.
            EXPECT_EQ(saturated > 0, c.coloured);
        }
    }
    for (const int size : { 64, 128 })
        EXPECT_EQ(QImage(QStringLiteral(":/icons/%1x%1/rozbudzik.png").arg(size)).size(), QSize(size, size));
}

TEST(NotePicturesTest, OnePicturePerTypeInBothSizesReadableOnEveryRowColour)
{
    // The rows' backgrounds: the type colours and the built-in skin's selection colour.
    const QColor backgrounds[] = { QColor(255, 248, 240), QColor(242, 255, 240), QColor(255, 255, 240),
        QColor(240, 241, 255), QColor(255, 240, 240), QColor(62, 100, 165) };
    // Straight-line distance between two colours in RGB space: black to white is about 442, and a
    // change of 80 in one channel alone gives exactly 80, which does not pass the "> 80" test
    // below.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    for (const int size : { 12, 24 }) {
        // Starts empty for each size, so a picture is compared only with the other types of its
        // own size.
        QList<QImage> pictures;
        for (const char *type : { "event", "meeting", "anniversary", "birthday", "task" }) {
            const QString path
                = QStringLiteral(":/notes/%1x%1/%2.png").arg(QString::number(size), QLatin1String(type));
            SCOPED_TRACE(path.toStdString());
            const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(picture.size(), QSize(size, size));
            EXPECT_FALSE(pictures.contains(picture)) << "each type has its own picture";
            pictures << picture;
            for (const QColor &background : backgrounds) {
                // Over the row's colour, a fair part of the picture stands out clearly from it.
                QImage row(size, size, QImage::Format_RGB32);
                row.fill(background);
                // The temporary painter is destroyed at the end of this statement, so the drawing
                // is finished before the pixels are read.
                QPainter(&row).drawImage(0, 0, picture);
                int standing = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        standing += distance(row.pixelColor(x, y), background) > 80;
                // Integer division sets the bar: 144 / 5 = 28 at size 12, so at least 29 pixels
                // must stand out, and 576 / 5 = 115 at size 24, so at least 116.
                EXPECT_GT(standing, size * size / 5) << background.name().toStdString();
            }
        }
    }
}

} // namespace
