/*
 * Feeds hand-built skin files to TItemsCollection and checks what is read, which message a failure
 * gives and which skins stay. The bytes come from the rz::test builders: item() holds the
 * properties of a skin, skinFile() wraps items into a whole file, and unusual headers or roots are
 * put together from resourceHeader() and objectStream(). load() turns success into an empty
 * string; the tests of files and streams call the collection directly. Broken files are rows of
 * one table, run by a parameterised test. Pictures are decoded on demand, so a successful load
 * does not prove that their image data is sound.
 */
#include "SkinStreamBuilder.h"
#include "TestEnvironment.h"
#include "core/skins/TItemsCollection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;
using namespace rz::test;

namespace {

// Reads bytes into a fresh collection; returns the error message, empty on success.
QString load(TItemsCollection &skins, const QByteArray &bytes)
{
    QString error;
    if (skins.loadFromBytes(bytes, &error))
        return {};
    // An empty return means success, so a failure with an empty message would pass for one; it is
    // caught here.
    EXPECT_FALSE(error.isEmpty()) << "a failure without its message";
    return error;
}

QByteArray namedSkin(const QByteArray &name)
{
    return item({ { "Name", shortText(name) }, { "Version", shortText("QX3.0") } });
}

// A TBitmap value has the byte count of the BMP in front of it, four bytes little-endian. PNG and
// icon values go without such a count.
QByteArray bitmapPicture(int width, int height)
{
    const QByteArray bmp = encodeImage(solidImage(width, height), "BMP");
    return pictureValue("TBitmap", le32(bmp.size()) + bmp);
}

} // namespace

TEST(SkinFileReader, ReadsEveryValueFormOfAFullSkin)
{
    // Texts come as short, long, UTF-8 and UTF-16 strings, numbers in one, two and four bytes,
    // colours as numbers and as identifiers. The reader goes by the tag in front of a value, so a
    // property is not tied to one encoding.
    const QByteArray file = skinFile(item(
        {
            { "Name", utf8Text(QStringLiteral("Domyślna")) },
            { "Version", shortText("QX3.0") },
            { "QXVer", int16(300) },
            { "Description", utf16Text(QStringLiteral("Żółta łąka")) },
            { "Author", longText("Jan \xB9") }, // 0xB9 is "ą" in Windows-1250
            { "Style", shortText("default.css") },
            { "Back.Data", pngPicture(5, 4) },
            { "DisplayX", int8(11) },
            { "DisplayY", int16(130) },
            { "HumourN.Data", bitmapPicture(3, 2) },
            { "InfoN.Data", pictureValue("TIcon", encodeImage(solidImage(16, 16), "ICO")) },
            { "EmailN.Data", pictureValue("TMetafile", "\x01\x02\x03") },
            { "WwwN.Data", pictureValue("TJPEGImage", "whatever") },
            { "CloseX", int32(-70000) },
            { "ColorConfig", int32(0x00A5643E) },
            { "ColorDate", identifier("clWhite") },
            { "ColorProgressB", identifier("clBtnFace") },
            { "ColorProgressF", int8(-1) },
            { "ProgressY", int32(137) },
        },
        int8(0)));
    TItemsCollection skins;
    ASSERT_EQ(load(skins, file), QString());
    ASSERT_EQ(skins.count(), 1);
    const TItemsCollectionItem &skin = skins[0];
    EXPECT_EQ(skin.name(), QStringLiteral("Domyślna"));
    EXPECT_EQ(skin.version(), QStringLiteral("QX3.0"));
    // Only the low byte of the number is kept: 300 - 256 = 44.
    EXPECT_EQ(skin.qxVer(), 44);
    EXPECT_EQ(skin.description(), QStringLiteral("Żółta łąka"));
    EXPECT_EQ(skin.author(), QStringLiteral("Jan ą"));
    EXPECT_EQ(skin.style(), QStringLiteral("default.css"));
    EXPECT_EQ(skin.picture(SkinPicture::Back).size(), QSize(5, 4));
    EXPECT_EQ(skin.picture(SkinPicture::HumourN).size(), QSize(3, 2));
    EXPECT_EQ(skin.picture(SkinPicture::InfoN).size(), QSize(16, 16));
    // The metafile and JPEG classes are accepted but leave their slots empty: the load does not
    // fail, and the properties after them are still read.
    EXPECT_TRUE(skin.picture(SkinPicture::EmailN).isNull());
    EXPECT_TRUE(skin.picture(SkinPicture::WwwN).isNull());
    EXPECT_EQ(skin.posX(SkinPosition::Display), 11);
    EXPECT_EQ(skin.posY(SkinPosition::Display), 130);
    EXPECT_EQ(skin.posX(SkinPosition::Close), -70000);
    EXPECT_EQ(skin.posY(SkinPosition::Progress), 137);
    EXPECT_EQ(skin.color(SkinColor::Config), 0x00A5643Eu);
    EXPECT_EQ(skin.color(SkinColor::Date), 0x00FFFFFFu);
    // System colours have the high bit set: clBtnFace is 0x80000000 plus index 15.
    EXPECT_EQ(skin.color(SkinColor::ProgressB), 0x8000000Fu);
    // The single byte -1 is sign-extended to 32 bits before it becomes an unsigned colour, hence
    // 0xFFFFFFFF and not 0xFF.
    EXPECT_EQ(skin.color(SkinColor::ProgressF), 0xFFFFFFFFu);
}

TEST(SkinFileReader, TextsOutsideWindows1250BecomeQuestionMarks)
{
    TItemsCollection skins;
    ASSERT_EQ(load(skins, skinFile(item({ { "Name", utf8Text(QStringLiteral("Лето ą")) } }))), QString());
    // Characters are replaced, not UTF-8 bytes: the four Cyrillic letters take eight bytes and
    // give four question marks. The ą exists in Windows-1250 and stays.
    EXPECT_EQ(skins[0].name(), QStringLiteral("???? ą"));
}

TEST(SkinFileReader, ListsOfNoneOneAndThreeSkinsKeepFileOrder)
{
    TItemsCollection skins;
    ASSERT_EQ(load(skins, skinFile({})), QString());
    EXPECT_EQ(skins.count(), 0);

    ASSERT_EQ(load(skins, skinFile(namedSkin("A") + namedSkin("B") + namedSkin("C"))), QString());
    ASSERT_EQ(skins.count(), 3);
    EXPECT_EQ(skins[0].name(), "A");
    EXPECT_EQ(skins[1].name(), "B");
    EXPECT_EQ(skins[2].name(), "C");

    // Loading again empties the collection first.
    ASSERT_EQ(load(skins, skinFile(namedSkin("D"))), QString());
    ASSERT_EQ(skins.count(), 1);
    EXPECT_EQ(skins[0].name(), "D");
}

TEST(SkinFileReader, AbsentPropertiesKeepTheirInitialValues)
{
    TItemsCollection skins;
    ASSERT_EQ(load(skins, skinFile(namedSkin("Only"))), QString());
    const TItemsCollectionItem &skin = skins[0];
    EXPECT_EQ(skin.description(), QString());
    EXPECT_EQ(skin.qxVer(), 0);
    for (int i = 0; i < TItemsCollectionItem::PictureCount; ++i)
        EXPECT_TRUE(skin.picture(i).isNull()) << i;
    // The bitwise OR is 0 only when both coordinates are 0, so one check covers the pair.
    for (int i = 0; i < TItemsCollectionItem::PositionCount; ++i)
        EXPECT_EQ(skin.posX(i) | skin.posY(i), 0) << i;
    for (int i = 0; i < TItemsCollectionItem::ColorCount; ++i)
        EXPECT_EQ(skin.color(i), 0u) << i;
}

TEST(SkinFileReader, NamesAndIdentifiersIgnoreLetterCase)
{
    // After the signature come the class name, an empty component name, the Tag property and List,
    // whose value opens with 0x0E. The three zeros close the list, the root's properties and its
    // child objects, in that order. They are character literals, since the string literal "\0"
    // would append nothing.
    const QByteArray root = resourceHeader() + QByteArray("TPF0") + shortStr("TItemsCollectionComponent")
        + shortStr("") + shortStr("tAG") + int8(5) + shortStr("LIST") + '\x0E'
        + item({ { "NAME", shortText("X") }, { "back.data", pngPicture(2, 2) },
            { "COLORDATE", identifier("CLRED") }, { "humourx", int8(7) } })
        + '\0' + '\0' + '\0';
    TItemsCollection skins;
    ASSERT_EQ(load(skins, root), QString());
    ASSERT_EQ(skins.count(), 1);
    EXPECT_EQ(skins[0].name(), "X");
    EXPECT_EQ(skins[0].picture(SkinPicture::Back).size(), QSize(2, 2));
    EXPECT_EQ(skins[0].color(SkinColor::Date), 0x000000FFu);
    EXPECT_EQ(skins[0].posX(SkinPosition::Humour), 7);
}

TEST(SkinFileReader, HeaderFlagsSizePrefixAndTrailingBytesDoNotMatter)
{
    const QByteArray items = namedSkin("A");
    const QByteArray prefixed = QByteArray("\xF2", 1) + int16(300); // flag 2: an integer follows
    // The first two variants put all ones and then zeros into the last two header arguments, with
    // the same stream behind them, so the reader must not rely on either. In the third, 3 type
    // bytes, 75 letters and the closing zero make the 79 bytes.
    const QByteArray variants[] = {
        resourceHeader("SKIN", 0xFFFF, 0xFFFFFFFF) + objectStream(items),
        resourceHeader("", 0, 0) + objectStream(items),
        resourceHeader(QByteArray(75, 'N')) + objectStream(items), // name ends at the 79th byte
        resourceHeader() + objectStream(items, prefixed),
        resourceHeader() + objectStream(items, QByteArray("\xF1", 1)),
        resourceHeader() + objectStream(items, {}, "Root_1", shortStr("Name") + shortText("_other")),
        skinFile(items) + "trailing bytes",
    };
    for (const QByteArray &file : variants) {
        TItemsCollection skins;
        EXPECT_EQ(load(skins, file), QString()) << file.toHex().toStdString();
        ASSERT_EQ(skins.count(), 1);
        EXPECT_EQ(skins[0].name(), "A");
    }
}

struct BadFile
{
    // Also gives the test its name, so the labels of two rows must still differ once spaces and
    // punctuation have become underscores.
    const char *what;
    QByteArray bytes;
    QString message;
    // Skins in the collection after the failure, a half-read one included: a bad second skin gives
    // 2.
    int skinsKept;
};

class SkinFileReaderErrors : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(SkinFileReaderErrors, FailWithTheirMessageAndKeepEarlierSkins)
{
    const BadFile &bad = GetParam();
    TItemsCollection skins;
    EXPECT_EQ(load(skins, bad.bytes), bad.message);
    EXPECT_EQ(skins.count(), bad.skinsKept);
    if (bad.skinsKept > 0) {
        EXPECT_EQ(skins[0].name(), "Good");
    }
}

namespace {

// Puts a valid skin first, so that a failing item also shows whether what was read before it
// stays.
QByteArray withGood(const QByteArray &badItem)
{
    return skinFile(namedSkin("Good") + badItem);
}

// The message for a bad value names the property it belongs to. Running out of data inside a value
// gives the bare ReadError instead, without this prefix.
QString itemError(const QString &property, const QString &message)
{
    return QStringLiteral("Error reading TItemsCollectionItem.%1: %2").arg(property, message);
}

const QString InvalidValue = QStringLiteral("Invalid property value");
const QString InvalidFormat = QStringLiteral("Invalid stream format");
const QString ReadError = QStringLiteral("Stream read error");

std::vector<BadFile> badFiles()
{
    const QByteArray good = skinFile(namedSkin("Good") + namedSkin("Second"));
    const QByteArray png = encodeImage(solidImage(4, 4), "PNG");
    const QByteArray jpeg = encodeImage(solidImage(4, 4), "JPEG");
    QByteArray wideBitmap = encodeImage(solidImage(2, 2), "BMP");
    // The width of a BMP is at offset 18, after 14 bytes of file header and the 4 bytes that give
    // the size of the next header. The pixel data still belongs to a 2 by 2 image.
    wideBitmap.replace(18, 4, le32(6647914)); // the width the header claims
    QByteArray damagedPng = png;
    // Byte 20 is the top byte of the height, 0 before the change, so the header now claims
    // 0x55000004 rows. The expected message is still the one for unreadable data, not the one for
    // size.
    damagedPng[20] = char(damagedPng[20] ^ 0x55); // inside IHDR: its CRC no longer matches
    // Rows that fail before the list begins keep 0 skins. Those that fail inside the second skin
    // keep 2, because the item is added before its properties are read and stays half filled. The
    // last row keeps 1: a name stands where the item's start byte belongs, so no second item is
    // made. A root without a name appears in messages as TItemsCollectionComponent, even when the
    // class in the file is C; a named one appears under its name, as in Root.Lits.
    return {
        { "empty file", {}, InvalidFormat, 0 },
        { "no resource header", objectStream(namedSkin("Good")), InvalidFormat, 0 },
        { "wrong resource type", QByteArray("\xFF\x0B\x00", 3) + good.mid(3), InvalidFormat, 0 },
        { "type given as a name", QByteArray("\x00\x0A\x00", 3) + good.mid(3), InvalidFormat, 0 },
        { "name without its zero", QByteArray("\xFF\x0A\x00", 3) + QByteArray(200, 'N'), ReadError, 0 },
        { "header cut in the size", good.left(10), ReadError, 0 },
        { "wrong signature", resourceHeader() + "TPF1" + good.mid(resourceHeader().size() + 4), InvalidFormat,
            0 },
        { "bad root name", resourceHeader() + objectStream({}, {}, "1st"),
            QStringLiteral("''1st'' is not a valid component name"), 0 },
        { "bad Name property",
            resourceHeader() + objectStream({}, {}, {}, shortStr("Name") + shortText("a b")),
            QStringLiteral(
                "Error reading TItemsCollectionComponent.Name: ''a b'' is not a valid component name"),
            0 },
        { "unknown root property",
            resourceHeader() + objectStream({}, {}, "Root", shortStr("Lits") + int8(1)),
            QStringLiteral("Error reading Root.Lits: Property Lits does not exist"), 0 },
        { "List that is not a collection",
            resourceHeader() + "TPF0" + shortStr("C") + shortStr("") + shortStr("List") + int8(0),
            QStringLiteral("Error reading TItemsCollectionComponent.List: Invalid property value"), 0 },
        { "child object", good.left(good.size() - 1) + '\x01', InvalidFormat, 2 },
        { "ends inside the second skin", good.left(good.size() - 8), ReadError, 2 },
        { "unknown skin property", withGood(item({ { "Nope", int8(1) } })),
            itemError("Nope", "Property Nope does not exist"), 2 },
        { "unknown picture", withGood(item({ { "Backs.Data", pngPicture(1, 1) } })),
            itemError("Backs.Data", "Property Backs.Data does not exist"), 2 },
        { "picture without .Data", withGood(item({ { "Back", pngPicture(1, 1) } })),
            itemError("Back", InvalidValue), 2 },
        { "text as integer", withGood(item({ { "Name", int8(1) } })), itemError("Name", InvalidValue), 2 },
        { "position as text", withGood(item({ { "DisplayX", shortText("1") } })),
            itemError("DisplayX", InvalidValue), 2 },
        { "unknown colour", withGood(item({ { "ColorDate", identifier("clWhitish") } })),
            itemError("ColorDate", InvalidValue), 2 },
        { "picture as text", withGood(item({ { "Back.Data", shortText("TPNGObject") } })),
            itemError("Back.Data", InvalidValue), 2 },
        { "damaged PNG", withGood(item({ { "Back.Data", pictureValue("TPNGObject", damagedPng) } })),
            itemError("Back.Data", "Unable to read image data"), 2 },
        { "PNG of garbage",
            withGood(item({ { "Back.Data", pictureValue("TPNGObject", "not a png at all") } })),
            itemError("Back.Data", "Unable to read image data"), 2 },
        // The class names the format: other picture data in its place is damaged, whatever the data.
        { "PNG data in a bitmap",
            withGood(item({ { "Back.Data", pictureValue("TBitmap", le32(png.size()) + png) } })),
            itemError("Back.Data", "Unable to read image data"), 2 },
        { "JPEG data as PNG", withGood(item({ { "Back.Data", pictureValue("TPNGObject", jpeg) } })),
            itemError("Back.Data", "Unable to read image data"), 2 },
        { "bitmap wider than any window",
            withGood(
                item({ { "HumourN.Data", pictureValue("TBitmap", le32(wideBitmap.size()) + wideBitmap) } })),
            itemError("HumourN.Data", "Picture is too large"), 2 },
        { "bitmap count beyond the data",
            withGood(item({ { "Back.Data", pictureValue("TBitmap", le32(0xFFFFFFF0)) } })), ReadError, 2 },
        { "binary count beyond the file",
            withGood(QByteArray("\x01", 1) + shortStr("Back.Data") + '\x0A' + le32(0x7FFFFFFF)), ReadError,
            2 },
        { "long text beyond the file",
            withGood(item({ { "Name", QByteArray("\x0C", 1) + le32(0xFFFFFFFF) } })), ReadError, 2 },
        { "UTF-16 count beyond the file",
            withGood(item({ { "Name", QByteArray("\x12", 1) + le32(0x80000000) } })), ReadError, 2 },
        { "class name beyond the picture", withGood(item({ { "Back.Data", binary("\x0ATPNG") } })), ReadError,
            2 },
        { "item without its start", withGood(int8(3) + shortStr("Name")),
            QStringLiteral("Error reading TItemsCollectionComponent.List: Invalid property value"), 1 },
    };
}

} // namespace

// Test names may hold only letters, digits and underscores, so "PNG data in a bitmap" becomes
// PNG_data_in_a_bitmap.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SkinFileReaderErrors, ::testing::ValuesIn(badFiles()), [](const auto &info) {
        std::string name;
        // std::isalnum is undefined for negative values, which a plain char can have; hence the
        // cast.
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Highly compressed pictures claim their decoded size in their header: the pictures of one skin
// and of one file have a limit together, checked before a picture is decoded.
TEST(SkinFileReader, PicturesOfASkinAndOfAFileHaveALimitTogether)
{
    const QByteArray mebi4 = pictureValue("TPNGObject", blackPng(1024, 1024)); // 4 MiB decoded
    // Decoding this one would fail: only its header is ever looked at.
    const QByteArray claims61 = pictureValue("TPNGObject", pngFile(4000, 4000, "not image data"));
    // 4000 x 4000 x 4 bytes is about 61 MiB, so a single one is over the 32 MiB of a skin. With
    // all 33 slots given one, the load must stop at the first, Back.
    const QByteArray huge = pictureValue("TPNGObject", blackPng(4000, 4000));
    // The slots are filled in order, so the message shows where the sum went over. Eight pictures
    // of 4 MiB make exactly 32 and pass; the ninth, InfoD, makes 36. In the last case A and B hold
    // 48 MiB, four pictures of C reach 64, and its fifth, HumourD, goes over although C by itself
    // has just 20.
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString message;
        int skins;
    } cases[] = {
        { "a skin of 32 MiB", skinFile(skinOfPictures("A", 8, mebi4)), {}, 1 },
        { "a skin over 32 MiB", skinFile(skinOfPictures("A", 9, mebi4)),
            QStringLiteral("Error reading TItemsCollectionItem.InfoD.Data: Picture is too large"), 1 },
        { "33 pictures of 4000 x 4000", skinFile(skinOfPictures("A", 33, huge)),
            QStringLiteral("Error reading TItemsCollectionItem.Back.Data: Picture is too large"), 1 },
        { "a header over the limit", skinFile(skinOfPictures("A", 1, claims61)),
            QStringLiteral("Error reading TItemsCollectionItem.Back.Data: Picture is too large"), 1 },
        { "a file of 64 MiB", skinFile(skinOfPictures("A", 8, mebi4) + skinOfPictures("B", 8, mebi4)), {},
            2 },
        { "a file over 64 MiB",
            skinFile(skinOfPictures("A", 6, mebi4) + skinOfPictures("B", 6, mebi4)
                + skinOfPictures("C", 6, mebi4)),
            QStringLiteral("Error reading TItemsCollectionItem.HumourD.Data: Picture is too large"), 3 },
    };
    for (const auto &c : cases) {
        TItemsCollection skins;
        EXPECT_EQ(load(skins, c.bytes), c.message) << c.what;
        EXPECT_EQ(skins.count(), c.skins) << c.what;
    }
}

TEST(SkinFileReader, FilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.qxskin");
    const QString folder = dir.filePath("folder.qxskin");
    QDir().mkpath(folder);
    for (const QString &path : { missing, folder }) {
        TItemsCollection skins;
        // This skin must be gone afterwards: a failed open empties the collection too.
        skins.add();
        QString error;
        EXPECT_FALSE(skins.loadFromFile(path, &error)) << path.toStdString();
        EXPECT_EQ(error, QStringLiteral("Cannot open file %1").arg(path));
        EXPECT_EQ(skins.count(), 0);
    }
}

TEST(SkinFileReader, HugeFileIsRefusedWithoutBeingReadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.qxskin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TItemsCollection::MaxFileSize + 1)); // sparse: no real disk use
    file.close();
    TItemsCollection skins;
    QString error;
    EXPECT_FALSE(skins.loadFromFile(path, &error));
    // The file reads as zeros, which would be an invalid format if it were parsed, so this message
    // shows that the size is checked first.
    EXPECT_EQ(error, QStringLiteral("Stream read error"));
    EXPECT_EQ(skins.count(), 0);
}

TEST(SkinFileReader, ReadsAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.qxskin");
    ASSERT_TRUE(writeFile(path, skinFile(namedSkin("A") + namedSkin("B"))));
    TItemsCollection skins;
    QString error;
    ASSERT_TRUE(skins.loadFromFile(path, &error)) << error.toStdString();
    ASSERT_EQ(skins.count(), 2);
    EXPECT_EQ(skins[1].name(), "B");
}

// A stream is read from where the device stands: what comes before is not the skin file's.
TEST(SkinFileReader, ReadsAStreamFromItsCurrentPosition)
{
    // QBuffer works on this array without copying it, so bytes has to outlive device. The word in
    // front is six bytes long, which gives the seek below.
    QByteArray bytes = "before" + skinFile(namedSkin("A"));
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    TItemsCollection skins;
    QString error;
    EXPECT_FALSE(skins.loadFromStream(device, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(device.seek(6));
    ASSERT_TRUE(skins.loadFromStream(device, &error)) << error.toStdString();
    ASSERT_EQ(skins.count(), 1);
    EXPECT_EQ(skins[0].name(), "A");
}

TEST(SkinFileReader, PicturesStayEncodedUntilAskedForAndABodyThatDoesNotDecodeIsEmpty)
{
    // A PNG whose header is sound and whose image data is not: the header passes the reader's
    // check, the damage shows only when the picture is decoded.
    QByteArray damagedBody = encodeImage(solidImage(6, 5), "PNG");
    const qsizetype idat = damagedBody.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // The chunk type takes four bytes, so the image data begins at idat + 4. XOR with a value
    // other than 0 is sure to change each byte, and IHDR, which comes earlier, is left alone.
    for (qsizetype i = idat + 4; i < idat + 12; ++i)
        damagedBody[i] = char(damagedBody[i] ^ 0x5A);
    TItemsCollection skins;
    ASSERT_EQ(load(skins,
                  skinFile(item({ { "Name", shortText("A") }, { "Back.Data", pngPicture(5, 4) },
                      { "HumourN.Data", bitmapPicture(3, 2) },
                      { "Config.Data", pictureValue("TPNGObject", damagedBody) } }))),
        QString());
    ASSERT_EQ(skins.count(), 1);
    const TItemsCollectionItem &skin = skins[0];
    // Has to run before the first picture() call, which decodes its slot and ends the encoded
    // state.
    for (const int slot : { SkinPicture::Back, SkinPicture::HumourN, SkinPicture::Config })
        EXPECT_TRUE(skin.isEncoded(slot)) << slot;

    EXPECT_EQ(skin.picture(SkinPicture::Back).size(), QSize(5, 4));
    EXPECT_FALSE(skin.isEncoded(SkinPicture::Back)) << "decoded once, then kept decoded";
    EXPECT_TRUE(skin.isEncoded(SkinPicture::HumourN));
    EXPECT_EQ(skin.picture(SkinPicture::HumourN).size(), QSize(3, 2));
    // The load succeeded, so the damage comes back as a null picture and not as an error.
    EXPECT_TRUE(skin.picture(SkinPicture::Config).isNull());

    // Copies carry the encoded picture and decode it on their own.
    TItemsCollection again;
    ASSERT_EQ(load(again, skinFile(item({ { "Back.Data", pngPicture(5, 4) } }))), QString());
    const TItemsCollectionItem copy = again[0];
    // Checked before the next line, where picture() decodes both the copy and the original.
    EXPECT_TRUE(copy.isEncoded(SkinPicture::Back));
    EXPECT_EQ(copy.picture(SkinPicture::Back), again[0].picture(SkinPicture::Back));
}
