#pragma once

// Builds skin files byte by byte for tests, so each case shows the bytes it feeds the reader.
#include "Printers.h"
#include "core/skins/SkinProperties.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>

namespace rz::test {

inline QByteArray shortStr(const QByteArray &text)
{
    return char(text.size()) + text;
}

inline QByteArray le32(std::uint32_t v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    return QByteArray(raw, 4);
}

inline QByteArray int8(std::int8_t v)
{
    return QByteArray("\x02", 1) + char(v);
}
inline QByteArray int16(std::int16_t v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    return QByteArray("\x03", 1) + QByteArray(raw, 2);
}
inline QByteArray int32(std::int32_t v)
{
    return QByteArray("\x04", 1) + le32(std::uint32_t(v));
}
inline QByteArray shortText(const QByteArray &bytes)
{
    return QByteArray("\x06", 1) + shortStr(bytes);
}
inline QByteArray longText(const QByteArray &bytes)
{
    return QByteArray("\x0C", 1) + le32(bytes.size()) + bytes;
}
inline QByteArray utf16Text(const QString &text)
{
    QByteArray units;
    for (QChar c : text) {
        char raw[2];
        qToLittleEndian(c.unicode(), raw);
        units.append(raw, 2);
    }
    return QByteArray("\x12", 1) + le32(text.size()) + units;
}
inline QByteArray utf8Text(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return QByteArray("\x14", 1) + le32(utf8.size()) + utf8;
}
inline QByteArray identifier(const QByteArray &name)
{
    return QByteArray("\x07", 1) + shortStr(name);
}
inline QByteArray binary(const QByteArray &bytes)
{
    return QByteArray("\x0A", 1) + le32(bytes.size()) + bytes;
}
inline QByteArray pictureValue(const QByteArray &className, const QByteArray &data)
{
    return binary(shortStr(className) + data);
}

inline QByteArray encodeImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
inline QImage solidImage(int width, int height, QRgb rgb = qRgb(40, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}
inline QByteArray pngPicture(int width, int height)
{
    return pictureValue("TPNGObject", encodeImage(solidImage(width, height), "PNG"));
}

inline std::uint32_t crc32(const QByteArray &bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG file of 8-bit truecolour whose header claims width x height, with the given zlib stream
// as its image data.
inline QByteArray pngFile(std::uint32_t width, std::uint32_t height, const QByteArray &imageData)
{
    auto be32 = [](std::uint32_t v) {
        char raw[4];
        qToBigEndian(v, raw);
        return QByteArray(raw, 4);
    };
    auto chunk = [&](const QByteArray &type, const QByteArray &data) {
        return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
    };
    const QByteArray header = be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", imageData)
        + chunk("IEND", {});
}

// A black picture: tiny as a file however large it is (4000 x 4000 takes 46 KB).
inline QByteArray blackPng(int width, int height)
{
    const QByteArray rows(qsizetype(height) * (1 + 3 * qsizetype(width)), '\0'); // filter byte 0 per row
    return pngFile(std::uint32_t(width), std::uint32_t(height), qCompress(rows, 9).mid(4)); // zlib stream
}

using Property = std::pair<QByteArray, QByteArray>;

// One collection item: an optional index value, 0x01, the properties, 0x00.
inline QByteArray item(std::initializer_list<Property> properties, const QByteArray &index = {})
{
    QByteArray out = index + '\x01';
    for (const auto &[name, value] : properties)
        out += shortStr(name) + value;
    return out + '\0';
}

// A skin item named name whose first count pictures, in property order, are picture.
inline QByteArray skinOfPictures(const QByteArray &name, int count, const QByteArray &picture)
{
    QByteArray out = QByteArray("\x01", 1) + shortStr("Name") + shortText(name);
    int taken = 0;
    for (const SkinProperty &property : skinProperties()) {
        if (property.kind == SkinPropertyKind::Picture && taken++ < count)
            out += shortStr(QByteArray(property.name) + ".Data") + picture;
    }
    return out + '\0';
}

// The object stream of a root whose List holds the given items.
inline QByteArray objectStream(const QByteArray &items, const QByteArray &beforeClass = {},
    const QByteArray &rootName = {}, const QByteArray &rootProperties = {})
{
    return "TPF0" + beforeClass + shortStr("TItemsCollectionComponent") + shortStr(rootName) + rootProperties
        + shortStr("List") + '\x0E' + items + '\0' + '\0' + '\0';
}

inline QByteArray resourceHeader(
    const QByteArray &name = "SKIN", std::uint16_t flags = 0x1030, std::uint32_t size = 0)
{
    return QByteArray("\xFF\x0A\x00", 3) + name + '\0' + char(flags & 0xFF) + char(flags >> 8) + le32(size);
}

inline QByteArray skinFile(const QByteArray &items)
{
    return resourceHeader() + objectStream(items);
}

} // namespace rz::test
