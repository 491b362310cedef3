/*
 * Checks the bytes writeSkinFile() makes and that they read back as the same skin. The tests of
 * integers, texts and colours set one property, search the bytes for its name followed by the
 * expected encoding, then pass the collection through readBack(), which writes it and loads it
 * into a new one. The others cover property order, a picture that cannot be encoded, assign() and
 * the pixels of several image formats. A change to the writer has to keep both the exact form and
 * what the reader makes of it.
 */
#include "core/skins/SkinFileWriter.h"

#include "SkinStreamBuilder.h"
#include "core/skins/SkinColors.h"
#include "core/skins/TItemsCollection.h"

#include <gtest/gtest.h>
#include <limits>

using namespace rz;
using namespace rz::test;

namespace {

// Returns the item by value, since the collection it comes from ends with the function. value()
// throws when writing failed, so collections that cannot be written do not belong here.
TItemsCollectionItem readBack(const TItemsCollection &skins, int index = 0)
{
    TItemsCollection again;
    QString error;
    EXPECT_TRUE(again.loadFromBytes(writeSkinFile(skins).value(), &error)) << error.toStdString();
    EXPECT_EQ(again.count(), skins.count());
    return again.item(index);
}

} // namespace

TEST(SkinFileWriter, IntegersTakeTheSmallestTagThatHoldsThem)
{
    // Values on both sides of each limit: 127 fits one byte and 128 takes two, 32767 fits two and
    // 32768 takes four. The negative limits are -128 and -32768.
    const struct
    {
        std::int32_t value;
        QByteArray encoded;
    } cases[] = {
        { 0, int8(0) },
        { 127, int8(127) },
        { -128, int8(-128) },
        { 128, int16(128) },
        { -129, int16(-129) },
        { 32767, int16(32767) },
        { -32768, int16(-32768) },
        { 32768, int32(32768) },
        { std::numeric_limits<std::int32_t>::min(), int32(std::numeric_limits<std::int32_t>::min()) },
        { std::numeric_limits<std::int32_t>::max(), int32(std::numeric_limits<std::int32_t>::max()) },
    };
    for (const auto &c : cases) {
        TItemsCollection skins;
        skins.add().setPosX(SkinPosition::Help, c.value);
        const QByteArray file = writeSkinFile(skins).value();
        // Name, tag and number are searched as one run of bytes, so the right number under a wider
        // tag does not match.
        EXPECT_TRUE(file.contains(shortStr("HelpX") + c.encoded)) << c.value;
        EXPECT_EQ(readBack(skins).posX(SkinPosition::Help), c.value);
    }
}

TEST(SkinFileWriter, TextsAreShortLongOrUtf8)
{
    // A short text has one byte for its length, at most 255, so 300 letters need the long form.
    const QString longAscii(300, QLatin1Char('a'));
    const struct
    {
        QString text;
        QByteArray encoded;
    } cases[] = {
        { QString(), shortText({}) },
        { QStringLiteral("QX3.0"), shortText("QX3.0") },
        { longAscii, longText(longAscii.toLatin1()) },
        { QStringLiteral("Żółw"), utf8Text(QStringLiteral("Żółw")) },
    };
    for (const auto &c : cases) {
        TItemsCollection skins;
        skins.add().setAuthor(c.text);
        EXPECT_TRUE(writeSkinFile(skins).value().contains(shortStr("Author") + c.encoded))
            << c.text.toStdString();
        EXPECT_EQ(readBack(skins).author(), c.text);
    }
}

TEST(SkinFileWriter, ColoursWithAnIdentifierAreWrittenAsIt)
{
    // An identifier goes before the smallest integer: 0 would fit one byte but is written as
    // clBlack, while 0x12 has no identifier and takes one byte. SystemColorBase + 25 is negative
    // as a signed integer and must read back with the same bits.
    const struct
    {
        std::uint32_t value;
        QByteArray encoded;
    } cases[] = {
        { 0x00FFFFFF, identifier("clWhite") },
        { 0x00000000, identifier("clBlack") },
        { SystemColorBase + 15, identifier("clBtnFace") },
        { ClNone, identifier("clNone") },
        { 0x00A5643E, int32(0x00A5643E) },
        { SystemColorBase + 25, int32(std::int32_t(SystemColorBase + 25)) }, // no identifier for 25
        { 0x12, int8(0x12) },
    };
    for (const auto &c : cases) {
        TItemsCollection skins;
        skins.add().setColor(SkinColor::ProgressF, c.value);
        EXPECT_TRUE(writeSkinFile(skins).value().contains(shortStr("ColorProgressF") + c.encoded)) << c.value;
        EXPECT_EQ(readBack(skins).color(SkinColor::ProgressF), c.value);
    }
}

TEST(SkinFileWriter, PropertiesComeInTheirOrderAndEmptyPicturesAreLeftOut)
{
    TItemsCollection skins;
    // The reference is used again after the second add(), so the test counts on items staying in
    // place when the collection grows.
    TItemsCollectionItem &skin = skins.add();
    skin.setName(QStringLiteral("Ładna"));
    skin.setQXVer(7);
    skin.setPicture(SkinPicture::HumourS, solidImage(3, 3));
    skin.setPicture(SkinPicture::ConfigBack, solidImage(5, 2, qRgb(1, 2, 3)));
    skins.add().setName(QStringLiteral("Druga"));
    const QByteArray file = writeSkinFile(skins).value();

    // A name that is not found gives -1, which is not greater than last either, so a missing
    // property fails the same check as a misplaced one.
    qsizetype last = -1;
    for (const SkinProperty &property : skinProperties()) {
        QByteArray name = property.name;
        if (property.kind == SkinPropertyKind::Picture) {
            name += ".Data";
            const bool present
                = property.slot == SkinPicture::HumourS || property.slot == SkinPicture::ConfigBack;
            EXPECT_EQ(file.contains(shortStr(name)), present) << property.name;
            if (!present)
                continue;
        }
        const qsizetype at = file.indexOf(shortStr(name));
        EXPECT_GT(at, last) << property.name;
        last = at;
    }
    EXPECT_TRUE(readBack(skins, 0) == skin);
    EXPECT_EQ(readBack(skins, 1).name(), QStringLiteral("Druga"));
}

TEST(SkinFileWriter, APictureThatCannotBeEncodedIsReportedNotWritten)
{
    // Wider than libpng writes: the encoder refuses it, and nothing is written.
    TItemsCollection skins;
    skins.add().setName(QStringLiteral("Szeroka"));
    skins.item(0).setPicture(SkinPicture::HumourD, solidImage(1'000'001, 1));
    QString error;
    EXPECT_FALSE(writeSkinFile(skins, &error).has_value());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write picture HumourD: "))) << error.toStdString();
    // A null error pointer is allowed; the failure then shows in the result alone.
    EXPECT_FALSE(writeSkinFile(skins, nullptr).has_value());
}

TEST(SkinsCollection, AssignCopiesASkinIndependently)
{
    TItemsCollection source;
    TItemsCollectionItem &first = source.add();
    first.setName(QStringLiteral("A"));
    first.setPicture(SkinPicture::Back, solidImage(4, 4));
    first.setPosY(SkinPosition::Date, 9);

    TItemsCollection copy;
    copy.add().assign(first);
    ASSERT_EQ(copy.count(), 1);
    EXPECT_TRUE(copy[0] == source[0]);

    // QImage shares its pixels until one side changes. fill() detaches this copy, so the source
    // must keep the colour solidImage() gave it.
    QImage changed = copy[0].picture(SkinPicture::Back);
    changed.fill(Qt::red);
    copy[0].setPicture(SkinPicture::Back, changed);
    copy[0].setPosY(SkinPosition::Date, 1);
    EXPECT_EQ(source[0].picture(SkinPicture::Back).pixel(0, 0), qRgb(40, 120, 200));
    EXPECT_EQ(source[0].posY(SkinPosition::Date), 9);
}

TEST(SkinFileWriter, PicturesOfEveryKindReadBackWithTheirPixels)
{
    // Rows whose length in bytes is not a multiple of four, transparency, a palette and grey: the
    // pictures are written as PNG rows of their own and must come back pixel for pixel.
    QImage gradient(7, 5, QImage::Format_RGB32);
    // The channels stay within 0 to 255: x ends at 6 and y at 4, so red reaches 216, green 240,
    // and blue falls to 255 - 168 = 87.
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 36, y * 60, 255 - x * y * 7));
    }
    QImage translucent(3, 2, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 40, 10, 255));
    // Transparent black loses nothing in the premultiplied case, where a pixel of alpha 0 keeps no
    // colour.
    translucent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    translucent.setPixel(1, 0, qRgba(10, 250, 30, 128));
    QImage palette(5, 3, QImage::Format_Indexed8);
    palette.setColorTable({ qRgb(255, 0, 255), qRgb(12, 34, 56) });
    // In this format fill() and setPixel() take indexes into the colour table, so one magenta
    // pixel stands among pixels of entry 1.
    palette.fill(1);
    palette.setPixel(2, 1, 0);
    const struct
    {
        const char *name;
        QImage picture;
    } cases[] = {
        { "RGB, odd width", gradient },
        { "RGB with alpha", translucent },
        { "premultiplied alpha", translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied) },
        { "palette", palette },
        { "grey", gradient.convertToFormat(QImage::Format_Grayscale8) },
        { "one pixel", solidImage(1, 1, qRgb(1, 2, 3)) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TItemsCollection skins;
        skins.add().setPicture(SkinPicture::Back, c.picture);
        const QImage back = readBack(skins).picture(SkinPicture::Back);
        ASSERT_EQ(back.size(), c.picture.size());
        // Checked apart from the pixels: once converted to ARGB32, an opaque picture looks the
        // same with or without an alpha channel.
        EXPECT_EQ(back.hasAlphaChannel(), c.picture.hasAlphaChannel());
        EXPECT_EQ(
            back.convertToFormat(QImage::Format_ARGB32), c.picture.convertToFormat(QImage::Format_ARGB32));
    }
}
