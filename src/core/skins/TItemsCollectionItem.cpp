/*
 * Holds the values of one skin and delays decoding its pictures. A slot filled with encoded data
 * keeps it until picture() turns it into an image, which later calls return directly. Comparing
 * two items goes through picture() too, so it can decode pictures in both.
 */
#include "core/skins/TItemsCollectionItem.h"

#include "core/skins/SkinPictureReader.h"

#include <QBuffer>

namespace rz {

namespace {

// Pictures compare by size and pixels, whatever their storage format.
bool samePicture(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.size() != b.size())
        return false;
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Const, yet the first call for an encoded slot rewrites that slot, so two threads must not read
// the same item without a lock.
const QImage &TItemsCollectionItem::picture(int slot) const
{
    Picture &picture = m_pictures.at(slot);
    if (!picture.encoded.isNull()) {
        // Read in the format the skin file gave, as when it was checked.
        QBuffer buffer(&picture.encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, picture.format);
        readOnlyInGivenFormat(reader);
        picture.image = reader.read();
        // Dropped only after the read, because the buffer works on this very array. A failed read
        // leaves a null image and is not tried again.
        picture.encoded = QByteArray();
        picture.format = QByteArray();
    }
    return picture.image;
}

void TItemsCollectionItem::setPicture(int slot, const QImage &image)
{
    // Replaces the whole slot: encoded data left behind would be decoded over the new image.
    m_pictures.at(slot) = Picture { image, {}, {} };
}

void TItemsCollectionItem::setEncodedPicture(int slot, const QByteArray &data, const QByteArray &format)
{
    // Null data would read as "decoded"; empty data is an empty picture all the same.
    m_pictures.at(slot) = data.isEmpty() ? Picture {} : Picture { {}, data, format };
}

std::int64_t TItemsCollectionItem::integer(const SkinProperty &property) const
{
    switch (property.kind) {
    case SkinPropertyKind::QXVer:
        return m_qxVersion;
    case SkinPropertyKind::PositionX:
        return posX(property.slot);
    case SkinPropertyKind::PositionY:
        return posY(property.slot);
    case SkinPropertyKind::Color:
        // Widened from unsigned, so 0xFFFFFFFF comes back as 4294967295, not -1.
        return color(property.slot);
    case SkinPropertyKind::Text:
    case SkinPropertyKind::Picture:
        break;
    }
    return 0;
}

void TItemsCollectionItem::setInteger(const SkinProperty &property, std::int64_t value)
{
    switch (property.kind) {
    case SkinPropertyKind::QXVer:
        // Keeps the low byte only: 0x1FF is stored as 0xFF.
        m_qxVersion = static_cast<std::uint8_t>(value & 0xFF);
        break;
    case SkinPropertyKind::PositionX:
        setPosX(property.slot, static_cast<std::int32_t>(value));
        break;
    case SkinPropertyKind::PositionY:
        setPosY(property.slot, static_cast<std::int32_t>(value));
        break;
    case SkinPropertyKind::Color:
        setColor(property.slot, static_cast<std::uint32_t>(value));
        break;
    case SkinPropertyKind::Text:
    case SkinPropertyKind::Picture:
        break;
    }
}

bool TItemsCollectionItem::operator==(const TItemsCollectionItem &other) const
{
    // The cheap values go first, so items that differ in them are told apart without decoding a
    // picture.
    if (m_texts != other.m_texts || m_qxVersion != other.m_qxVersion || m_posX != other.m_posX
        || m_posY != other.m_posY || m_colors != other.m_colors)
        return false;
    for (int i = 0; i < PictureCount; ++i) {
        if (!samePicture(picture(i), other.picture(i)))
            return false;
    }
    return true;
}

} // namespace rz
