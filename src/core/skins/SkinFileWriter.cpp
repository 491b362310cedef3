/*
 * Serialises skins into a skin file held in memory. The object stream is built first, because the
 * resource header put before it must state its size. Each item is written by walking the shared
 * property table and letting the stream builder choose an encoding by kind and value. Strings and
 * binary blocks carry their length in front, while a zero byte closes each list.
 */
#include "core/skins/SkinFileWriter.h"

#include "core/skins/SkinColors.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinProperties.h"
#include "core/skins/TItemsCollection.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <vector>

namespace rz {

namespace {

constexpr char RootClassName[] = "TItemsCollectionComponent";
constexpr char ResourceName[] = "TITEMSCOLLECTIONCOMPONENT";
constexpr std::uint16_t ResourceFlags = 0x1030; // moveable, pure, discardable

class StreamBuilder final
{
public:
    QByteArray bytes;

    void u8(std::uint8_t v) { bytes.append(char(v)); }
    void u16(std::uint16_t v)
    {
        char raw[2];
        qToLittleEndian(v, raw);
        bytes.append(raw, 2);
    }
    void u32(std::uint32_t v)
    {
        char raw[4];
        qToLittleEndian(v, raw);
        bytes.append(raw, 4);
    }
    // Short strings longer than 255 bytes are cut; names and class names are short.
    void shortString(QByteArrayView text)
    {
        // The cut comes before the length byte is written, so prefix and content agree: 300 bytes
        // become the prefix 255 and 255 bytes.
        const qsizetype length = std::min<qsizetype>(text.size(), 255);
        u8(std::uint8_t(length));
        bytes.append(text.first(length));
    }
    // Picks the narrowest of three signed widths: 100 gives 02 64, 200 exceeds 127 and gives 03 C8
    // 00. Values must fit 32 bits, since the last branch narrows to that.
    void integer(std::int64_t value)
    {
        if (value >= std::numeric_limits<std::int8_t>::min()
            && value <= std::numeric_limits<std::int8_t>::max()) {
            u8(0x02);
            u8(std::uint8_t(std::int8_t(value)));
        } else if (value >= std::numeric_limits<std::int16_t>::min()
            && value <= std::numeric_limits<std::int16_t>::max()) {
            u8(0x03);
            u16(std::uint16_t(std::int16_t(value)));
        } else {
            u8(0x04);
            u32(std::uint32_t(std::int32_t(value)));
        }
    }
    // ASCII text has one byte per character, so its size serves as the byte count. Other text
    // needs the size of its UTF-8 form: "ż" is one character but is stored with length 2.
    void text(const QString &value)
    {
        const bool ascii
            = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            const QByteArray utf8 = value.toUtf8();
            u8(0x14);
            u32(std::uint32_t(utf8.size()));
            bytes.append(utf8);
        } else if (value.size() <= 255) {
            u8(0x06);
            shortString(value.toLatin1());
        } else {
            u8(0x0C);
            u32(std::uint32_t(value.size()));
            bytes.append(value.toLatin1());
        }
    }
    void color(std::uint32_t value)
    {
        if (const char *identifier = colorIdentifier(value)) {
            u8(0x07);
            shortString(identifier);
        } else {
            // The signed cast lets values with the top bit set use short forms: 0xFFFFFFFF becomes
            // -1, stored as 02 FF, which the reader sign-extends back.
            integer(std::int32_t(value));
        }
    }
    void picture(const QImage &image, const char *propertyName)
    {
        QByteArray data;
        data.append(char(sizeof("TPNGObject") - 1));
        data.append("TPNGObject");
        QBuffer buffer(&data);
        // Append mode puts the PNG after the class name; writing from the start would overwrite
        // it.
        buffer.open(QIODevice::Append);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            throw SkinFileError(QStringLiteral("Cannot write picture %1: %2")
                                    .arg(QString::fromLatin1(propertyName), writer.errorString()));
        // The block is complete by now, so its length, class name included, can precede it.
        u8(0x0A);
        u32(std::uint32_t(data.size()));
        bytes.append(data);
    }
};

void writeItem(StreamBuilder &out, const TItemsCollectionItem &item)
{
    out.u8(0x01);
    for (const SkinProperty &property : skinProperties()) {
        if (property.kind == SkinPropertyKind::Picture) {
            const QImage &image = item.picture(property.slot);
            // An empty picture is left out entirely, name included, so no value is expected for it
            // on reading.
            if (image.isNull())
                continue;
            // The reader accepts pictures under the ".Data" name and rejects the bare property
            // name.
            out.shortString(QByteArray(property.name) + ".Data");
            out.picture(image, property.name);
            continue;
        }
        out.shortString(property.name);
        switch (property.kind) {
        case SkinPropertyKind::Text:
            out.text(item.text(property.slot));
            break;
        case SkinPropertyKind::Color:
            out.color(item.color(property.slot));
            break;
        default:
            out.integer(item.integer(property));
            break;
        }
    }
    // This zero stands where the next property name's length would be, which is how the reader
    // finds the item's end.
    out.u8(0x00);
}

} // namespace

// The pointers are dereferenced unchecked and must not be null. An empty span still gives a
// complete file with an empty list.
QByteArray writeSkinFile(std::span<const TItemsCollectionItem *const> skins)
{
    StreamBuilder stream;
    stream.bytes.append("TPF0");
    stream.shortString(RootClassName);
    stream.shortString("");
    stream.shortString("List");
    stream.u8(0x0E);
    for (const TItemsCollectionItem *item : skins)
        writeItem(stream, *item);
    stream.u8(0x00); // end of the collection
    stream.u8(0x00); // end of the root's properties
    stream.u8(0x00); // no child objects

    StreamBuilder file;
    file.u8(0xFF);
    // Little-endian order gives the bytes 0A 00, which the reader checks right after FF.
    file.u16(0x000A);
    file.bytes.append(ResourceName);
    file.u8(0x00);
    file.u16(ResourceFlags);
    // Counts the object stream alone, without the header.
    file.u32(std::uint32_t(stream.bytes.size()));
    file.bytes.append(stream.bytes);
    return file.bytes;
}

// Collects pointers to the collection's own items, so it must stay unchanged until the call
// returns.
QByteArray writeSkinFile(const TItemsCollection &skins)
{
    std::vector<const TItemsCollectionItem *> items;
    for (int i = 0; i < skins.count(); ++i)
        items.push_back(&skins.item(i));
    return writeSkinFile(items);
}

} // namespace rz
