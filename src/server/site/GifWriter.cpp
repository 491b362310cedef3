#include "server/site/GifWriter.h"

#include <QHash>
#include <QList>

namespace rz::server {

namespace {

void putWord(QByteArray &out, int value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

// Image data with 8-bit LZW codes written as 9-bit literals: a clear code before every 254 literals
// keeps the decoder's table below 512 entries, so the code width never grows. Larger than real LZW
// output, but simple and valid for every decoder.
QByteArray lzwLiterals(const QList<uchar> &indexes)
{
    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    constexpr int codeBits = 9;
    QByteArray packed;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += codeBits;
        while (bitCount >= 8) {
            packed += char(bitBuffer & 0xff);
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (i % 254 == 0)
            put(clearCode);
        put(indexes.at(i));
    }
    put(endCode);
    if (bitCount > 0)
        packed += char(bitBuffer & 0xff);

    QByteArray blocks;
    blocks += char(8); // minimum code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        blocks += char(block.size());
        blocks += block;
    }
    blocks += char(0);
    return blocks;
}

} // namespace

QByteArray encodeGif(const QImage &source)
{
    if (source.isNull() || source.width() > 0xffff || source.height() > 0xffff)
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);

    // Palette index 0 is the transparent colour.
    QList<QRgb> palette { qRgb(255, 255, 255) };
    QHash<QRgb, uchar> indexOf;
    QList<uchar> indexes;
    indexes.reserve(qsizetype(image.width()) * image.height());
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                transparent = true;
                indexes.append(0);
                continue;
            }
            const QRgb colour = line[x] | 0xff000000u;
            auto it = indexOf.constFind(colour);
            if (it == indexOf.constEnd()) {
                if (palette.size() == 256)
                    return {};
                it = indexOf.insert(colour, uchar(palette.size()));
                palette.append(colour);
            }
            indexes.append(*it);
        }
    }

    QByteArray out = "GIF89a";
    putWord(out, image.width());
    putWord(out, image.height());
    out += char(0xf7); // global colour table of 256 entries, 8 bits per primary
    out += char(0); // background colour index
    out += char(0); // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < palette.size() ? palette.at(i) : qRgb(0, 0, 0);
        out += char(qRed(colour));
        out += char(qGreen(colour));
        out += char(qBlue(colour));
    }
    if (transparent) {
        // Graphic control extension: no delay, colour 0 transparent.
        out += QByteArray("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);
    }
    out += char(0x2c);
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out += char(0); // no local colour table, not interlaced
    out += lzwLiterals(indexes);
    out += char(0x3b);
    return out;
}

} // namespace rz::server
