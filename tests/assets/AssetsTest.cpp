// The resources compiled into the program: the connection-problems page and the tray pictures.
#include "EventWait.h"

#include <QFile>
#include <QImage>
#include <QStringDecoder>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ConnectionPageTest, IsPolishInLatin2WithItsPartsInOrder)
{
    const QByteArray bytes = resource(QStringLiteral(":/HTMLCONNECTION"));
    ASSERT_FALSE(bytes.isEmpty());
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
            EXPECT_EQ(image.format() == QImage::Format_Indexed8, c.fewColours);
            if (c.fewColours) {
                EXPECT_LE(image.colorCount(), 17);
            }
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            int saturated = 0, transparent = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QColor pixel = QColor::fromRgba(argb.pixel(x, y));
                    if (pixel.alpha() == 0)
                        ++transparent;
                    else if (pixel.hsvSaturation() > 80)
                        ++saturated;
                }
            }
            EXPECT_GT(transparent, 0);
            EXPECT_EQ(saturated > 0, c.coloured);
        }
    }
    for (const int size : { 64, 128 })
        EXPECT_EQ(QImage(QStringLiteral(":/icons/%1x%1/rozbudzik.png").arg(size)).size(), QSize(size, size));
}

} // namespace
