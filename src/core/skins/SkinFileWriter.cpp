#include "core/skins/SkinFileWriter.h"

#include "core/skins/SkinColors.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinProperties.h"
#include "core/skins/TItemsCollection.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <png.h>
#include <vector>

namespace rz {

namespace {

constexpr char RootClassName[] = "TItemsCollectionComponent";
constexpr char ResourceName[] = "TITEMSCOLLECTIONCOMPONENT";
constexpr std::uint16_t ResourceFlags = 0x1030; // moveable, pure, discardable

// libpng's errors end the picture's encoding with their message; its warnings are of no use here.
struct PngFailure
{
    char message[160] = "";
};

void pngError(png_structp png, png_const_charp message)
{
    auto *failure = static_cast<PngFailure *>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp)
{
}

void appendPng(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(data), qsizetype(length));
}

void flushPng(png_structp)
{
}

// Appends the rows as one PNG, false with libpng's message on failure. No C++ object lives in
// this function across libpng's jump back on an error.
bool encodePng(const QImage &pixels, bool alpha, QByteArray *out, PngFailure *failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendPng, flushPng);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
        alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The window decodes its skin's pictures at every start, so they are written for reading: without
// row filters and with fast compression, which libpng decodes in about a third of the time its
// default (adaptive filters, level 6) takes, for files about a quarter larger. RGB, or RGBA for a
// picture with an alpha channel, and no colour space or resolution chunks, so that a picture reads
// back as the same image it was.
QByteArray fastDecodingPng(const QImage &image, const char *propertyName)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray encoded;
    PngFailure failure;
    if (pixels.isNull() || !encodePng(pixels, alpha, &encoded, &failure)) {
        const QString why
            = failure.message[0] ? QString::fromLatin1(failure.message) : QStringLiteral("no picture");
        throw SkinFileError(
            QStringLiteral("Cannot write picture %1: %2").arg(QString::fromLatin1(propertyName), why));
    }
    return encoded;
}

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
        const qsizetype length = std::min<qsizetype>(text.size(), 255);
        u8(std::uint8_t(length));
        bytes.append(text.first(length));
    }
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
            integer(std::int32_t(value));
        }
    }
    void picture(const QImage &image, const char *propertyName)
    {
        QByteArray data;
        data.append(char(sizeof("TPNGObject") - 1));
        data.append("TPNGObject");
        data.append(fastDecodingPng(image, propertyName));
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

// Throws SkinFileError.
QByteArray skinFile(std::span<const TItemsCollectionItem *const> skins)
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
    file.u16(0x000A);
    file.bytes.append(ResourceName);
    file.u8(0x00);
    file.u16(ResourceFlags);
    file.u32(std::uint32_t(stream.bytes.size()));
    file.bytes.append(stream.bytes);
    return file.bytes;
}

} // namespace

std::optional<QByteArray> writeSkinFile(std::span<const TItemsCollectionItem *const> skins, QString *error)
{
    QByteArray bytes;
    if (!catchSkinFileError([&] { bytes = skinFile(skins); }, error))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> writeSkinFile(const TItemsCollection &skins, QString *error)
{
    std::vector<const TItemsCollectionItem *> items;
    for (int i = 0; i < skins.count(); ++i)
        items.push_back(&skins.item(i));
    return writeSkinFile(items, error);
}

} // namespace rz
