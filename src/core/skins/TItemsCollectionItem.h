#pragma once

#include "core/skins/SkinProperties.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace rz {

// One skin: five texts, QXVer, 33 pictures, ten X and ten Y positions and four colours. A new
// item has empty texts and pictures and zeros everywhere else. Pictures are values: an item never
// shares a picture that a change through another owner could alter. Pictures read from a skin file
// stay encoded until they are first asked for, so a list of skins costs little until one is
// applied.
class TItemsCollectionItem final
{
public:
    static constexpr int PictureCount = SkinPicture::Count;
    static constexpr int PositionCount = SkinPosition::Count;
    static constexpr int ColorCount = SkinColor::Count;
    static constexpr int TextCount = SkinText::Count;

    QString name() const { return m_texts[SkinText::Name]; }
    void setName(const QString &v) { m_texts[SkinText::Name] = v; }
    QString version() const { return m_texts[SkinText::Version]; }
    void setVersion(const QString &v) { m_texts[SkinText::Version] = v; }
    QString description() const { return m_texts[SkinText::Description]; }
    void setDescription(const QString &v) { m_texts[SkinText::Description] = v; }
    QString author() const { return m_texts[SkinText::Author]; }
    void setAuthor(const QString &v) { m_texts[SkinText::Author] = v; }
    QString style() const { return m_texts[SkinText::Style]; }
    void setStyle(const QString &v) { m_texts[SkinText::Style] = v; }
    QString text(int slot) const { return m_texts.at(slot); }
    void setText(int slot, const QString &v) { m_texts.at(slot) = v; }

    // Stored and copied; nothing else reads it.
    std::uint8_t qxVer() const { return m_qxVersion; }
    void setQXVer(std::uint8_t v) { m_qxVersion = v; }

    // A null image is an empty picture. An encoded picture is decoded here, once; data that does
    // not decode gives an empty picture.
    const QImage &picture(int slot) const;
    void setPicture(int slot, const QImage &picture);
    // A picture in its encoded form (data of an image format Qt reads: "png", "bmp", "ico").
    void setEncodedPicture(int slot, const QByteArray &data, const QByteArray &format);
    // Whether the picture is still encoded (not asked for since it was read).
    bool isEncoded(int slot) const { return !m_pictures.at(slot).encoded.isNull(); }

    std::int32_t posX(int slot) const { return m_posX.at(slot); }
    void setPosX(int slot, std::int32_t v) { m_posX.at(slot) = v; }
    std::int32_t posY(int slot) const { return m_posY.at(slot); }
    void setPosY(int slot, std::int32_t v) { m_posY.at(slot) = v; }

    std::uint32_t color(int slot) const { return m_colors.at(slot); }
    void setColor(int slot, std::uint32_t v) { m_colors.at(slot) = v; }

    // Integer value of a QXVer, position or colour property.
    std::int64_t integer(const SkinProperty &property) const;
    void setInteger(const SkinProperty &property, std::int64_t value);

    // Copies every property from the other item.
    void assign(const TItemsCollectionItem &other) { *this = other; }

    // Same texts, numbers and picture pixels.
    bool operator==(const TItemsCollectionItem &other) const;

private:
    struct Picture
    {
        QImage image;
        // Not decoded yet: the data and its format; null once decoded.
        QByteArray encoded;
        QByteArray format;
    };

    std::array<QString, TextCount> m_texts;
    std::uint8_t m_qxVersion = 0;
    mutable std::array<Picture, PictureCount> m_pictures;
    std::array<std::int32_t, PositionCount> m_posX {};
    std::array<std::int32_t, PositionCount> m_posY {};
    std::array<std::uint32_t, ColorCount> m_colors {};
};

} // namespace rz
