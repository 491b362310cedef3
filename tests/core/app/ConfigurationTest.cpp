// The configuration's rules without widgets: the colour ramp of its lists, which controls are
// enabled, and the settings going to the pages and back.
#include "core/app/Configuration.h"

#include "base/DateValue.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

// Colours keep red in the lowest byte, then green, then blue: 0x00A5643E is red 62 (3E), green 100
// (64) and blue 165 (A5).
TEST(ConfigurationTest, BlendColorRampsEachChannelAndTruncatesTowardZero)
{
    struct Case
    {
        ColorValue from, to;
        int position, minimum, maximum;
        ColorValue expected;
        const char *what;
    };
    // Truncation applies to the channel's change, not to the result. In the half-way case red
    // falls by 96.5, cut to 96, which gives 159; cutting the result 158.5 instead would give 158.
    // Falling channels therefore stay nearer to the starting colour.
    const Case cases[] = {
        { 0x00FFFFFF, 0x00A5643E, 0, 0, 64, 0x00FFFFFF, "minimum at the position: from" },
        { 0x00FFFFFF, 0x00A5643E, -5, 0, 64, 0x00FFFFFF, "minimum above the position: from" },
        { 0x00FFFFFF, 0x00A5643E, 64, 0, 64, 0x00A5643E, "maximum at the position: to" },
        { 0x00FFFFFF, 0x00A5643E, 90, 0, 64, 0x00A5643E, "maximum below the position: to" },
        { 0x00123456, 0x00123456, 10, 0, 64, 0x00123456, "from equals to" },
        // White to (62, 100, 165) at 32/64: 255 - trunc(193 * .5) = 159, 255 - trunc(155 * .5) = 178,
        // 255 - trunc(90 * .5) = 210.
        { 0x00FFFFFF, 0x00A5643E, 32, 0, 64, 0x00D2B29F, "falling channels at half way" },
        // Rising: 0 + trunc(255 * 1/64) = 3 on every channel.
        { 0x00000000, 0x00FFFFFF, 1, 0, 64, 0x00030303, "rising channels truncated" },
        // One channel rises, one falls, one stays: 10 + trunc(80 * .25) = 30, 200 - trunc(100 * .25) = 175.
        { 0x0050C80A, 0x0050645A, 1, 0, 4, 0x0050AF1E, "mixed channels" },
        // 255 - trunc(255 * .5) = 128.
        { 0x7FFFFFFF, 0x00000000, 2, 0, 4, 0x00808080, "the fourth byte is 0" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(blendColor(c.from, c.to, c.position, c.minimum, c.maximum), c.expected) << c.what;
}

TEST(ConfigurationTest, EnablingRules)
{
    struct Case
    {
        bool startAuto, startAtTime, showHoroscope;
        ConfigEnabling expected;
    };
    // The first expected flag follows startAuto alone and the third follows showHoroscope alone.
    // The second needs startAuto and startAtTime together, so the row with only startAtTime set
    // expects everything disabled.
    const Case cases[] = {
        { false, false, false, { false, false, false } },
        { false, true, false, { false, false, false } },
        { true, false, false, { true, false, false } },
        { true, true, false, { true, true, false } },
        { false, false, true, { false, false, true } },
    };
    for (const Case &c : cases) {
        const ConfigEnabling e = configEnabling(c.startAuto, c.startAtTime, c.showHoroscope);
        EXPECT_EQ(e.startChoices, c.expected.startChoices);
        EXPECT_EQ(e.startupTime, c.expected.startupTime);
        EXPECT_EQ(e.bornDate, c.expected.bornDate);
    }
}

SettingsRecord sampleRecord()
{
    SettingsRecord r;
    r.setVersion(30);
    r.setStartAuto(true);
    r.setStartAtTime(true);
    // The time of day is stored as a fraction of a day, so 8.0 / 24 is 08:00.
    r.setStartupTime(8.0 / 24);
    r.setShowHoroscope(true);
    // A leap day, which a conversion that miscounts leap years would move to another date.
    r.setBornDate(toDateValue(QDate(1980, 2, 29)));
    r.setAutoShow(true);
    r.setFirstGo(1);
    r.setAlwaysTop(true);
    r.setNewsName(QStringLiteral("rano24.pl - Wiadomości"));
    r.setNewsIndex(12);
    r.setSkinName(QStringLiteral("Domyślna"));
    return r;
}

TEST(ConfigurationTest, SettingsGoToThePagesAndBackUnchanged)
{
    const SettingsRecord record = sampleRecord();
    const ConfigValues v = configValues(record);
    EXPECT_EQ(v.startupTime, QTime(8, 0));
    EXPECT_EQ(v.bornDate, QDate(1980, 2, 29));
    EXPECT_EQ(v.firstGo, 1);
    EXPECT_EQ(v.newsName, QStringLiteral("rano24.pl - Wiadomości"));
    // Starting from a copy means that fields the pages do not carry stay equal by being left
    // alone. The byte comparison then catches any field that storing alters, including a start
    // time that does not return to its exact stored form.
    SettingsRecord back = record;
    storeConfigValues(v, back);
    EXPECT_EQ(back.toBytes(), record.toBytes());
}

TEST(ConfigurationTest, ConfirmedValuesReachTheirFieldsAsTheRecordKeepsThem)
{
    SettingsRecord record = sampleRecord();
    // Most values below are changed away from those of the sample record, so a field that storing
    // skipped would show its old content.
    ConfigValues v = configValues(record);
    v.startAuto = false;
    v.startWindows = true;
    v.startAtTime = false;
    v.startupTime = QTime(6, 45);
    v.bornDate = QDate(2001, 12, 31);
    v.firstGo = 0;
    v.windowPos = true;
    v.alwaysTop = false;
    // Ten characters more than the record keeps. The letter takes two bytes in UTF-8, so the
    // expected 60 are characters and not bytes of that encoding.
    v.newsName = QString(70, u'ż');
    v.newsIndex = 7;
    storeConfigValues(v, record);
    // The flags are read from the raw bytes at their offsets, so the check does not depend on the
    // record's own getters.
    const auto bytes = record.bytes();
    EXPECT_EQ(bytes[SettingsRecord::StartAutoAt], 0);
    EXPECT_EQ(bytes[SettingsRecord::StartWindowsAt], 1);
    EXPECT_EQ(bytes[SettingsRecord::StartAtTimeAt], 0);
    EXPECT_EQ(bytes[SettingsRecord::WindowPosAt], 1);
    EXPECT_EQ(bytes[SettingsRecord::FirstGoAt], 0);
    // Compared as hours and minutes, so the check does not rest on the exact fraction stored.
    EXPECT_EQ(formatHourMinute(record.startupTime()), QStringLiteral("06:45"));
    EXPECT_EQ(record.bornDate(), toDateValue(QDate(2001, 12, 31)));
    EXPECT_EQ(record.newsName(), QString(60, u'ż')) << "the record holds 60 characters";
    EXPECT_EQ(record.newsIndex(), 7);
    EXPECT_EQ(record.skinName(), QStringLiteral("Domyślna")) << "untouched";
}

TEST(ConfigurationTest, AStartPageByteOtherThanOneShowsTheHumourPage)
{
    SettingsRecord record;
    // Covers both regular values, the first one past them and the largest a byte can hold; only a
    // stored 1 may come back as 1.
    for (const std::uint8_t stored : { 0, 1, 2, 255 }) {
        record.setFirstGo(stored);
        // The cast makes a failure print the number; a uint8_t would be printed as a character.
        EXPECT_EQ(configValues(record).firstGo, stored == 1 ? 1 : 0) << int(stored);
    }
}

} // namespace
} // namespace rz
