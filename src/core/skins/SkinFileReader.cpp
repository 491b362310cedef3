#include "core/skins/SkinFileReader.h"

#include "base/Windows1250.h"
#include "core/skins/SkinColors.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinPictureBudget.h"
#include "core/skins/SkinPictureReader.h"
#include "core/skins/SkinProperties.h"
#include "core/skins/TItemsCollection.h"
#include "core/skins/TItemsCollectionComponent.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>

namespace rz {

namespace {

enum Tag : std::uint8_t
{
    TagNull = 0x00,
    TagList = 0x01,
    TagInt8 = 0x02,
    TagInt16 = 0x03,
    TagInt32 = 0x04,
    TagString = 0x06,
    TagIdent = 0x07,
    TagBinary = 0x0A,
    TagLString = 0x0C,
    TagCollection = 0x0E,
    TagWString = 0x12,
    TagUtf8String = 0x14,
};

constexpr qsizetype HeaderReadSize = 79;
// The header, its zero byte, flags and size, then the signature.
static_assert(SkinFileStartSize >= HeaderReadSize + 7 + 4);
// Pictures in skins are window-sized; a picture that claims more is refused before it is allocated.
constexpr int PictureAllocationLimitMiB = 64;
constexpr int PictureSideLimit = 16384;

[[noreturn]] void streamReadError()
{
    throw SkinFileError(QStringLiteral("Stream read error"));
}

[[noreturn]] void invalidStreamFormat()
{
    throw SkinFileError(QStringLiteral("Invalid stream format"));
}

// A fault in one property's value; reported with the owner and the property's name.
struct PropertyValueError
{
    QString message;
};

[[noreturn]] void invalidPropertyValue()
{
    throw PropertyValueError { QStringLiteral("Invalid property value") };
}

// Bounds-checked little-endian reading of a byte range.
class ByteCursor final
{
public:
    explicit ByteCursor(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    std::uint8_t peek() const
    {
        if (remaining() < 1)
            streamReadError();
        return static_cast<std::uint8_t>(m_bytes[m_pos]);
    }
    std::uint8_t u8()
    {
        const std::uint8_t v = peek();
        ++m_pos;
        return v;
    }
    QByteArrayView take(std::uint64_t count)
    {
        if (count > static_cast<std::uint64_t>(remaining()))
            streamReadError();
        const QByteArrayView part = m_bytes.sliced(m_pos, static_cast<qsizetype>(count));
        m_pos += static_cast<qsizetype>(count);
        return part;
    }
    QByteArrayView rest() { return take(static_cast<std::uint64_t>(remaining())); }
    std::int16_t i16() { return qFromLittleEndian<qint16>(take(2).data()); }
    std::int32_t i32() { return qFromLittleEndian<qint32>(take(4).data()); }
    std::uint32_t u32() { return qFromLittleEndian<quint32>(take(4).data()); }
    // One length byte, then that many bytes.
    QByteArrayView shortString() { return take(u8()); }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

bool isIntegerTag(std::uint8_t tag)
{
    return tag == TagInt8 || tag == TagInt16 || tag == TagInt32;
}

// The value of an integer whose tag has already been read.
std::int32_t integerPayload(ByteCursor &in, std::uint8_t tag)
{
    switch (tag) {
    case TagInt8:
        return static_cast<std::int8_t>(in.u8());
    case TagInt16:
        return in.i16();
    case TagInt32:
        return in.i32();
    default:
        invalidPropertyValue();
    }
}

std::int32_t readInteger(ByteCursor &in)
{
    return integerPayload(in, in.u8());
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Texts of skins live in the Windows-1250 code page: anything it cannot hold becomes '?'.
QString inWindows1250(const QString &text)
{
    return isAscii(text) ? text : fromWindows1250(toWindows1250(text));
}

QString readText(ByteCursor &in)
{
    switch (in.u8()) {
    case TagString:
        return inWindows1250(fromWindows1250(in.shortString()));
    case TagLString:
        return inWindows1250(fromWindows1250(in.take(in.u32())));
    case TagWString: {
        const QByteArrayView units = in.take(std::uint64_t(in.u32()) * 2);
        QString text(units.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(units.data() + 2 * i));
        return inWindows1250(text);
    }
    case TagUtf8String:
        return inWindows1250(QString::fromUtf8(in.take(in.u32())));
    default:
        invalidPropertyValue();
    }
}

QString displayText(QByteArrayView bytes)
{
    return fromWindows1250(bytes);
}

[[noreturn]] void pictureTooLarge()
{
    throw PropertyValueError { QStringLiteral("Picture is too large") };
}

// How the pictures of one file are read: counted against the file's budget, or passed over.
struct PictureReading
{
    SkinPictureBudget budget;
    bool skip = false;
};

// Checks a picture by its header and keeps it encoded when the header gives its size within the
// budget; a picture whose header tells no size is decoded here and counted (the allocation limit
// bounds it meanwhile), and one that does not decode fails with the image reader's words.
void readPictureData(
    TItemsCollectionItem &item, int slot, QByteArrayView data, const char *format, SkinPictureBudget &budget)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    readOnlyInGivenFormat(reader);
    reader.setAllocationLimit(PictureAllocationLimitMiB);
    const QSize claimed = reader.size();
    if (claimed.width() > PictureSideLimit || claimed.height() > PictureSideLimit)
        pictureTooLarge();
    if (claimed.isValid()) {
        if (!budget.take(claimed))
            pictureTooLarge();
        item.setEncodedPicture(slot, data.toByteArray(), format);
        return;
    }
    const QImage image = reader.read();
    if (image.width() > PictureSideLimit || image.height() > PictureSideLimit)
        pictureTooLarge();
    if (!image.isNull() && !budget.take(image.size()))
        pictureTooLarge();
    if (image.isNull()) {
        QString message = reader.errorString();
        if (message.isEmpty())
            message = QStringLiteral("Invalid picture data");
        throw PropertyValueError { message };
    }
    item.setPicture(slot, image);
}

bool canReadIcons()
{
    return QImageReader::supportedImageFormats().contains("ico");
}

// The bytes of a picture property: the graphic class name, then that class's data. Class names
// this program cannot draw leave the picture empty.
void readPicture(ByteCursor &in, TItemsCollectionItem &item, int slot, PictureReading &pictures)
{
    if (in.u8() != TagBinary)
        invalidPropertyValue();
    ByteCursor data(in.take(in.u32()));
    if (pictures.skip)
        return;
    SkinPictureBudget &budget = pictures.budget;
    const QByteArrayView className = data.shortString();
    if (equalsIgnoringAsciiCase(className, "TPNGObject")) {
        readPictureData(item, slot, data.rest(), "png", budget);
        return;
    }
    // Bitmaps and icons without data are empty pictures, as are classes this program cannot draw.
    QByteArrayView picture;
    const char *format = nullptr;
    if (equalsIgnoringAsciiCase(className, "TBitmap")) {
        picture = data.take(data.u32());
        format = "bmp";
    } else if (equalsIgnoringAsciiCase(className, "TIcon") && canReadIcons()) {
        picture = data.rest();
        format = "ico";
    }
    if (picture.isEmpty())
        item.setPicture(slot, QImage());
    else
        readPictureData(item, slot, picture, format, budget);
}

std::uint32_t readColor(ByteCursor &in)
{
    const std::uint8_t tag = in.u8();
    if (tag == TagIdent) {
        const auto value = colorFromIdentifier(in.shortString());
        if (!value)
            invalidPropertyValue();
        return *value;
    }
    return static_cast<std::uint32_t>(integerPayload(in, tag));
}

// The picture property a name such as "Back.Data" stands for; null when it is not one.
const SkinProperty *pictureDataProperty(QByteArrayView name)
{
    constexpr QByteArrayView suffix(".Data");
    if (name.size() <= suffix.size() || !equalsIgnoringAsciiCase(name.last(suffix.size()), suffix))
        return nullptr;
    const SkinProperty *property = findSkinProperty(name.chopped(suffix.size()));
    return property && property->kind == SkinPropertyKind::Picture ? property : nullptr;
}

void readItemValue(ByteCursor &in, TItemsCollectionItem &item, QByteArrayView name, PictureReading &pictures)
{
    if (const SkinProperty *picture = pictureDataProperty(name)) {
        readPicture(in, item, picture->slot, pictures);
        return;
    }
    const SkinProperty *property = findSkinProperty(name);
    if (!property)
        throw PropertyValueError { QStringLiteral("Property %1 does not exist").arg(displayText(name)) };
    switch (property->kind) {
    case SkinPropertyKind::Text:
        item.setText(property->slot, readText(in));
        break;
    case SkinPropertyKind::QXVer:
    case SkinPropertyKind::PositionX:
    case SkinPropertyKind::PositionY:
        item.setInteger(*property, readInteger(in));
        break;
    case SkinPropertyKind::Color:
        item.setColor(property->slot, readColor(in));
        break;
    case SkinPropertyKind::Picture:
        // A picture is only ever written through its ".Data" form.
        invalidPropertyValue();
    }
}

// Reads one property name and its value; faults in the value name the owner and the property.
template <typename ReadValue> void readProperty(ByteCursor &in, const QString &ownerName, ReadValue readValue)
{
    const QByteArrayView name = in.shortString();
    try {
        readValue(name);
    } catch (const PropertyValueError &error) {
        throw SkinFileError(QStringLiteral("Error reading %1%2%3: %4")
                                .arg(ownerName, QStringLiteral("."), displayText(name), error.message));
    }
}

void readCollection(ByteCursor &in, TItemsCollection &collection, PictureReading &pictures)
{
    static const QString itemOwner = QStringLiteral("TItemsCollectionItem");
    while (in.peek() != TagNull) {
        std::uint8_t tag = in.u8();
        if (isIntegerTag(tag)) {
            integerPayload(in, tag); // the item's index; not needed
            tag = in.u8();
        }
        if (tag != TagList)
            invalidPropertyValue();
        TItemsCollectionItem &item = collection.add();
        pictures.budget.startSkin();
        while (in.peek() != TagNull)
            readProperty(
                in, itemOwner, [&](QByteArrayView name) { readItemValue(in, item, name, pictures); });
        in.u8();
    }
    in.u8();
}

void readRootValue(
    ByteCursor &in, TItemsCollectionComponent &root, QByteArrayView name, PictureReading &pictures)
{
    if (equalsIgnoringAsciiCase(name, "List")) {
        if (in.u8() != TagCollection)
            invalidPropertyValue();
        readCollection(in, root.list(), pictures);
    } else if (equalsIgnoringAsciiCase(name, "Name")) {
        const QString newName = readText(in);
        try {
            root.setName(newName);
        } catch (const SkinFileError &error) {
            throw PropertyValueError { error.message() };
        }
    } else if (equalsIgnoringAsciiCase(name, "Tag")) {
        readInteger(in);
    } else {
        throw PropertyValueError { QStringLiteral("Property %1 does not exist").arg(displayText(name)) };
    }
}

// The resource header: 0xFF, type 10, a zero-ended name, flags and size. Returns where the object
// stream begins.
qsizetype objectStreamStart(QByteArrayView bytes)
{
    const QByteArrayView header = bytes.first(std::min(bytes.size(), HeaderReadSize));
    if (header.size() < 3 || std::uint8_t(header[0]) != 0xFF || header[1] != 0x0A || header[2] != 0)
        invalidStreamFormat();
    const qsizetype nameEnd = header.indexOf('\0', 3);
    if (nameEnd < 0)
        streamReadError();
    const qsizetype start = nameEnd + 7; // zero byte, 2 bytes of flags, 4 bytes of size
    if (start > bytes.size())
        streamReadError();
    return start;
}

} // namespace

bool startsLikeSkinFile(QByteArrayView bytes)
{
    try {
        return bytes.sliced(objectStreamStart(bytes)).startsWith("TPF0");
    } catch (const SkinFileError &) {
        return false;
    }
}

void SkinFileReader::read()
{
    TItemsCollectionComponent root(m_into);
    ByteCursor in(m_bytes.sliced(objectStreamStart(m_bytes)));

    if (in.take(4) != QByteArrayView("TPF0"))
        invalidStreamFormat();
    try {
        if (in.peek() >= 0xF0) {
            const std::uint8_t flags = in.u8() & 0x0F;
            if (flags & 0x02)
                readInteger(in);
        }
    } catch (const PropertyValueError &error) {
        throw SkinFileError(error.message);
    }
    in.shortString(); // class name of the root
    root.setName(displayText(in.shortString()));
    PictureReading pictures;
    pictures.skip = m_pictures == Pictures::PassOver;
    while (in.peek() != TagNull)
        readProperty(
            in, root.displayName(), [&](QByteArrayView name) { readRootValue(in, root, name, pictures); });
    in.u8();
    if (in.u8() != TagNull)
        invalidStreamFormat(); // child objects
}

} // namespace rz
