// The GIF writer of the note icons: pictures read back as written.
#include "server/site/GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace rz::server;

namespace {

QImage decodeGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

TEST(GifWriterTest, PicturesSurviveTheRoundTrip)
{
    // 300 colours in a row would be too many: 40 by 30 pixels in 200 colours, plus transparent
    // pixels, longer than one run of literals between clear codes.
    QImage image(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int n = (x * 7 + y * 13) % 200;
            image.setPixel(x, y, (x + y) % 11 == 0 ? qRgba(0, 0, 0, 0) : qRgb(n, 255 - n, (n * 3) % 256));
        }
    }
    const QByteArray gif = encodeGif(image);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QImage back = decodeGif(gif);
    ASSERT_EQ(back.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = image.pixel(x, y);
            const QRgb got = back.pixel(x, y);
            if (qAlpha(expected) == 0)
                EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
            else
                EXPECT_EQ(got, expected) << x << "," << y;
        }
    }
}

TEST(GifWriterTest, RefusesPicturesWithTooManyColours)
{
    QImage image(16, 17, QImage::Format_RGB32);
    for (int i = 0; i < 16 * 17; ++i)
        image.setPixel(i % 16, i / 16, qRgb(i % 256, i / 256, 0));
    EXPECT_TRUE(encodeGif(image).isEmpty());
    EXPECT_TRUE(encodeGif(QImage()).isEmpty());
}

} // namespace
