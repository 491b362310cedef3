/*
 * Pins down the byte layout of the 157-byte settings record, since a field that moved or changed
 * its width would make records already stored read wrongly. One parameterised test sets a single
 * field in an empty record and looks at every byte; the others cover byte order, texts with a
 * length byte, flags and taking over a whole record. The last test checks the Windows-1250
 * conversion by itself, the encoding in which the record keeps its texts.
 */
#include "core/app/SettingsRecord.h"

#include "base/Windows1250.h"

#include <functional>
#include <gtest/gtest.h>

using rz::SettingsRecord;

namespace {

struct FieldCase
{
    const char *name;
    std::size_t offset;
    // For a text this includes the length byte in front: 61 is 1 + 60 characters, 51 is 1 + 50.
    std::size_t width;
    std::function<void(SettingsRecord &)> set;
};

// Setting a field must change bytes only inside [offset, offset + width) and must change its first
// byte or its last, so offsets and widths of every field are pinned down.
class SettingsRecordField : public testing::TestWithParam<FieldCase>
{
};

TEST_P(SettingsRecordField, WritesOnlyItsOwnBytes)
{
    const FieldCase &c = GetParam();
    // A new record is all zeros, so a byte that is not zero must have been written by the one
    // setter called. The cases therefore need values that are not zero.
    SettingsRecord record;
    c.set(record);
    const auto bytes = record.bytes();
    bool touched = false;
    for (std::size_t i = 0; i < SettingsRecord::Size; ++i) {
        const bool inside = i >= c.offset && i < c.offset + c.width;
        if (!inside) {
            EXPECT_EQ(bytes[i], 0) << c.name << " wrote byte " << i;
        }
        touched = touched || (inside && bytes[i] != 0);
    }
    EXPECT_TRUE(touched) << c.name;
    // A field placed too early would already fail above; this also catches one that is too narrow
    // or starts late, as long as an end byte of the value is not zero.
    EXPECT_TRUE(bytes[c.offset] != 0 || bytes[c.offset + c.width - 1] != 0) << c.name;
}

// Bits 0xBFF0000000000001: both the first and the last byte are non-zero.
constexpr double AllBytes = -1.0000000000000002; // 0xBFF0000000000001

// The fields follow each other without gaps, 0 + 1, 1 + 8, 9 + 8 and so on up to 156 + 1 = 157, so
// doubles stand at odd offsets where a plain struct would put padding. The values fill both ends
// of their field: -2 is FE FF FF FF, and the texts have their full length.
INSTANTIATE_TEST_SUITE_P(AllFields, SettingsRecordField,
    testing::Values(FieldCase { "Version", 0, 1, [](SettingsRecord &r) { r.setVersion(30); } },
        FieldCase { "FirstRunDate", 1, 8, [](SettingsRecord &r) { r.setFirstRunDate(AllBytes); } },
        FieldCase { "LastDayStamp", 9, 8, [](SettingsRecord &r) { r.setLastDayStamp(AllBytes); } },
        FieldCase { "StartAuto", 17, 1, [](SettingsRecord &r) { r.setStartAuto(true); } },
        FieldCase { "StartWindows", 18, 1, [](SettingsRecord &r) { r.setStartWindows(true); } },
        FieldCase { "StartAtTime", 19, 1, [](SettingsRecord &r) { r.setStartAtTime(true); } },
        FieldCase { "StartupTime", 20, 8, [](SettingsRecord &r) { r.setStartupTime(AllBytes); } },
        FieldCase { "ShowHoroscope", 28, 1, [](SettingsRecord &r) { r.setShowHoroscope(true); } },
        FieldCase { "BornDate", 29, 8, [](SettingsRecord &r) { r.setBornDate(AllBytes); } },
        FieldCase {
            "NewsName", 37, 61, [](SettingsRecord &r) { r.setNewsName(QString(60, QLatin1Char('n'))); } },
        FieldCase { "NewsIndex", 98, 4, [](SettingsRecord &r) { r.setNewsIndex(-2); } },
        FieldCase {
            "SkinName", 102, 51, [](SettingsRecord &r) { r.setSkinName(QString(50, QLatin1Char('s'))); } },
        FieldCase { "AutoShow", 153, 1, [](SettingsRecord &r) { r.setAutoShow(true); } },
        FieldCase { "FirstGo", 154, 1, [](SettingsRecord &r) { r.setFirstGo(1); } },
        FieldCase { "WindowPos", 155, 1, [](SettingsRecord &r) { r.setWindowCentred(true); } },
        FieldCase { "AlwaysTop", 156, 1, [](SettingsRecord &r) { r.setAlwaysTop(true); } }),
    [](const testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

TEST(SettingsRecord, IntegersAndDoublesAreLittleEndian)
{
    SettingsRecord r;
    // Four different bytes, so a reversed order shows: the lowest, 0x04, stands first at 98 and
    // the highest, 0x01, last at 101.
    r.setNewsIndex(0x01020304);
    r.setStartupTime(1.0 / 3.0); // 0x3FD5555555555555
    const auto b = r.bytes();
    EXPECT_EQ(b[98], 0x04);
    EXPECT_EQ(b[101], 0x01);
    EXPECT_EQ(b[20], 0x55);
    EXPECT_EQ(b[27], 0x3F);
    EXPECT_DOUBLE_EQ(r.startupTime(), 1.0 / 3.0);
}

TEST(SettingsRecord, ShortStringCutsToCapacityAndKeepsSpareBytes)
{
    SettingsRecord r;
    // Ten characters too many: the text is cut to 60 and must not run on into NewsIndex at 98.
    r.setNewsName(QString(70, QLatin1Char('x')));
    EXPECT_EQ(r.bytes()[37], 60);
    EXPECT_EQ(r.newsName(), QString(60, QLatin1Char('x')));

    // A shorter text leaves what the longer one wrote behind it.
    r.setNewsName(QStringLiteral("abc"));
    EXPECT_EQ(r.newsName(), QStringLiteral("abc"));
    EXPECT_EQ(r.bytes()[37], 3);
    // The length byte is at 37 and "abc" at 38 to 40, so 41 is the first byte left from the longer
    // text and 97 the last.
    EXPECT_EQ(r.bytes()[37 + 4], 'x');
    EXPECT_EQ(r.bytes()[37 + 60], 'x');
    EXPECT_EQ(r.bytes()[98], 0) << "NewsIndex untouched";
}

TEST(SettingsRecord, TextsAreWindows1250)
{
    SettingsRecord r;
    // Eight characters give eight bytes, as Windows-1250 uses one for each; in UTF-8 they would be
    // 15. The text begins at 103, so the sixth character is at 108.
    r.setSkinName(QStringLiteral("Żółć śćń"));
    EXPECT_EQ(r.bytes()[102], 8);
    EXPECT_EQ(r.bytes()[103], 0xAF); // Ż
    EXPECT_EQ(r.bytes()[108], 0x9C); // ś
    EXPECT_EQ(r.skinName(), QStringLiteral("Żółć śćń"));
}

TEST(SettingsRecord, LengthByteAboveCapacityReadsAsCapacity)
{
    QByteArray bytes(SettingsRecord::Size, 'a');
    // Taken at its word, a length of 200 from offset 103 would reach far beyond the 157 bytes.
    // Reading stops at the 50 characters the field can hold.
    bytes[102] = char(200);
    SettingsRecord r;
    ASSERT_TRUE(r.assign(bytes));
    EXPECT_EQ(r.skinName().size(), 50);
}

// Only the size is checked, not the content: 157 bytes of 0x1E are accepted and come back
// unchanged.
TEST(SettingsRecord, AssignTakesExactly157Bytes)
{
    SettingsRecord r;
    EXPECT_FALSE(r.assign(QByteArray(156, '\x1e')));
    EXPECT_FALSE(r.assign(QByteArray(158, '\x1e')));
    EXPECT_TRUE(r.assign(QByteArray(157, '\x1e')));
    EXPECT_EQ(r.toBytes(), QByteArray(157, '\x1e'));
}

TEST(SettingsRecord, FlagsReadAnyNonZeroAsOnButFirstGoOnlyOne)
{
    QByteArray bytes(SettingsRecord::Size, '\0');
    bytes[SettingsRecord::AutoShowAt] = 7;
    // 2 would count as on in the other flags, such as the 7 in AutoShow, but here only 1 does.
    bytes[SettingsRecord::FirstGoAt] = 2;
    SettingsRecord r;
    r.assign(bytes);
    EXPECT_TRUE(r.autoShow());
    EXPECT_FALSE(r.firstGoInfo());
    r.setFirstGo(1);
    EXPECT_TRUE(r.firstGoInfo());
}

TEST(SettingsRecord, DefaultNewsNameIs22Characters)
{
    // The ending checked below takes 13 of the 22 characters, and the whole fits into the 60 of
    // the field.
    EXPECT_EQ(SettingsRecord::defaultNewsName().size(), 22);
    EXPECT_TRUE(SettingsRecord::defaultNewsName().endsWith(QStringLiteral(" - Wiadomości")));
}

TEST(Windows1250, UnmappableCharactersBecomeQuestionMarks)
{
    // The emoji is two UTF-16 units in a QString but gives one question mark, so the two marks
    // stand for two characters.
    EXPECT_EQ(rz::toWindows1250(QStringLiteral("a€ę漢😀b")), QByteArray("a\x80\xEA??b"));
    EXPECT_EQ(rz::fromWindows1250("\xB9\x9C\x9F"), QStringLiteral("ąśź"));
}

} // namespace
