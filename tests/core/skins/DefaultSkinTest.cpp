/*
 * Pins down the built-in skin: its texts, positions, colours, pictures, its stored bytes and how
 * it loads into a container. Two tests look at the item from defaultSkin(), one searches the raw
 * bytes of defaultSkinFile() for encodings built with the rz::test helpers, and the last loads it
 * through loadDefaultSkin(). The count of 26 pictures has to hold for the item and for the stored
 * bytes alike, so adding or removing a picture touches both tests.
 */
#include "core/skins/DefaultSkin.h"

#include "SkinStreamBuilder.h"
#include "core/skins/SkinColors.h"
#include "core/skins/TQXSkin.h"

#include <gtest/gtest.h>

using namespace rz;

TEST(DefaultSkin, HasTheBuiltInTextsPositionsAndColours)
{
    const TItemsCollectionItem skin = defaultSkin().value();
    EXPECT_EQ(skin.name(), QStringLiteral("Domyślna"));
    EXPECT_EQ(skin.version(), QStringLiteral("QX3.0"));
    EXPECT_EQ(skin.qxVer(), 0);
    EXPECT_EQ(skin.description(), QStringLiteral("Domyślna - Lato"));
    EXPECT_FALSE(skin.author().isEmpty());
    EXPECT_EQ(skin.style(), QStringLiteral("default.css"));

    const struct
    {
        int slot;
        int x, y;
    } positions[] = {
        { SkinPosition::Display, 11, 130 },
        { SkinPosition::Humour, 303, 101 },
        { SkinPosition::Info, 406, 101 },
        { SkinPosition::Email, 5, 438 },
        { SkinPosition::Www, 32, 438 },
        { SkinPosition::Config, 59, 438 },
        { SkinPosition::Help, 86, 438 },
        { SkinPosition::Close, 483, 438 },
        { SkinPosition::Date, 10, 102 },
        { SkinPosition::Progress, 129, 137 },
    };
    for (const auto &p : positions) {
        EXPECT_EQ(skin.posX(p.slot), p.x) << p.slot;
        EXPECT_EQ(skin.posY(p.slot), p.y) << p.slot;
    }
    EXPECT_EQ(skin.color(SkinColor::Config), 0x00A5643Eu);
    EXPECT_EQ(skin.color(SkinColor::Date), 0x00FFFFFFu);
    EXPECT_EQ(skin.color(SkinColor::ProgressB), 0x00F7F0EBu);
    EXPECT_EQ(skin.color(SkinColor::ProgressF), 0x00CEA996u);
}

TEST(DefaultSkin, HasItsPicturesInTheirSizes)
{
    using namespace SkinPicture;
    // The headers of the configuration and of the connecting page span the page area (490 wide), so
    // no white strip stands at their right.
    const QSize tab(98, 25), icon(24, 21), header(490, 40);
    // One entry per picture slot, in slot order. An empty entry is a slot without a picture; seven
    // of the 33 entries are empty, which leaves the 26 counted below.
    const QSize sizes[TItemsCollectionItem::PictureCount] = {
        QSize(512, 460),
        tab,
        tab,
        tab,
        tab, // Humour
        tab,
        tab,
        tab,
        tab, // Info
        icon,
        {},
        icon,
        {}, // Email
        icon,
        {},
        icon,
        {}, // Www
        icon,
        icon,
        icon,
        {}, // Config
        icon,
        icon,
        icon,
        icon, // Help
        icon,
        {},
        icon,
        {}, // Close
        header,
        header,
        QSize(232, 61),
        QSize(320, 240),
    };
    const TItemsCollectionItem skin = defaultSkin().value();
    int present = 0;
    for (int i = 0; i < TItemsCollectionItem::PictureCount; ++i) {
        // An empty QSize is -1 by -1, while a null QImage reports 0 by 0, so empty entries become
        // QSize(0, 0) before the comparison.
        EXPECT_EQ(skin.picture(i).size(), sizes[i].isValid() ? sizes[i] : QSize(0, 0)) << i;
        EXPECT_EQ(skin.picture(i).isNull(), !sizes[i].isValid()) << i;
        present += !skin.picture(i).isNull();
    }
    EXPECT_EQ(present, 26);

    // No magenta pixel: the default window is a plain rectangle.
    const QImage back = skin.picture(Back).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < back.height(); ++y) {
        // The cast holds because the image was converted to RGB32, where each pixel is one 32-bit
        // QRgb.
        const QRgb *row = reinterpret_cast<const QRgb *>(back.constScanLine(y));
        for (int x = 0; x < back.width(); ++x)
            ASSERT_NE(row[x] & 0xFFFFFF, 0xFF00FFu) << x << "," << y;
    }
}

TEST(DefaultSkin, IsStoredAsTheWriterLaysSkinsOut)
{
    using namespace rz::test;
    const QByteArray file = defaultSkinFile();
    ASSERT_FALSE(file.isEmpty());
    // The length is given because the bytes include a zero, where a plain string literal would
    // end.
    EXPECT_TRUE(file.startsWith(QByteArray("\xFF\x0A\x00", 3)));
    // UTF-8 only for texts beyond ASCII, the smallest integer tags, colours by identifier.
    EXPECT_TRUE(file.contains(shortStr("Name") + utf8Text(QStringLiteral("Domyślna"))));
    EXPECT_TRUE(file.contains(shortStr("Version") + shortText("QX3.0")));
    EXPECT_TRUE(file.contains(shortStr("DisplayX") + int8(11)));
    EXPECT_TRUE(file.contains(shortStr("DisplayY") + int16(130)));
    EXPECT_TRUE(file.contains(shortStr("ColorDate") + identifier("clWhite")));
    EXPECT_TRUE(file.contains(shortStr("ColorConfig") + int32(0x00A5643E)));
    EXPECT_FALSE(file.contains("EmailS.Data"));

    // Every picture is a PNG of 8-bit truecolour without alpha (IHDR bit depth 8, colour type 2).
    int pngs = 0;
    const QByteArray signature("\x89PNG\r\n\x1A\n", 8);
    // Offsets count from the signature: its 8 bytes and 4 bytes of chunk length put the type at
    // 12, and width and height fill 16 to 23, so the bit depth is at 24 and the colour type at 25.
    for (qsizetype at = file.indexOf(signature); at >= 0; at = file.indexOf(signature, at + 1)) {
        ++pngs;
        ASSERT_GT(file.size(), at + 26);
        EXPECT_EQ(file.mid(at + 12, 4), "IHDR");
        EXPECT_EQ(int(file[at + 24]), 8);
        EXPECT_EQ(int(file[at + 25]), 2);
    }
    EXPECT_EQ(pngs, 26);
}

TEST(DefaultSkin, FillsItsContainer)
{
    TQXSkin container;
    // Two items put in beforehand show that loading replaces the content: the count must be 1
    // afterwards, not 3.
    container.items().add();
    container.items().add();
    QString error;
    EXPECT_TRUE(loadDefaultSkin(container, &error)) << error.toStdString();
    ASSERT_EQ(container.items().count(), 1);
    EXPECT_EQ(container.items()[0].name(), QStringLiteral("Domyślna"));
}
