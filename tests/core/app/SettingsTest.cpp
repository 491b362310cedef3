/*
 * Follows the settings record from the store into the program state and back, with fakes for the
 * store, the sound and the clock. Loading takes the stored record if its size and version are
 * right and otherwise deletes it and creates one. It then fills in zero fields, decides whether a
 * new day has begun, mutes the navigation sound and writes the record back if it changed. The
 * version byte becomes 30 only through storeSettings, so a record that never got that far is
 * dropped at the next load.
 */
#include "core/app/Settings.h"

#include "FakeServices.h"
#include "base/DateValue.h"

#include <gtest/gtest.h>
#include <limits>

using namespace rz;
using rz::test::FakeClock;
using rz::test::FakeNavigationSound;
using rz::test::FakeSettingsStore;

namespace {

QDateTime at(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// By default the start time and birth date are non-zero and need no repair, so a test that counts
// writes sees only the change it sets up. The news name and index differ from the created ones,
// which shows whether a record was kept.
QByteArray storedRecord(double lastDayStamp, double startupTime = 0.25, double bornDate = 30000.0)
{
    SettingsRecord r;
    r.setVersion(30);
    r.setFirstRunDate(40000.5);
    r.setLastDayStamp(lastDayStamp);
    r.setStartupTime(startupTime);
    r.setBornDate(bornDate);
    r.setNewsName(QStringLiteral("Inne źródło"));
    r.setNewsIndex(7);
    return r.toBytes();
}

// The store and the state outlive a call of load(), so several calls on one object act as
// successive starts that see each other's records.
struct Loader
{
    FakeSettingsStore store;
    FakeNavigationSound sound;
    FakeClock clock;
    AppState state;

    void load(const QDateTime &now)
    {
        clock.set(now);
        loadSettings(state, store, sound, clock);
    }
};

struct BadStoreCase
{
    const char *name;
    std::optional<QByteArray> value;
};

class SettingsBadStore : public testing::TestWithParam<BadStoreCase>
{
};

TEST_P(SettingsBadStore, GivesCreationValuesAndWritesThemBack)
{
    Loader l;
    l.store.value = GetParam().value;
    const QDateTime now = at(2026, 12, 13, 9, 30);
    l.load(now);

    const SettingsRecord &s = l.state.settings;
    // A created record keeps version 0 in memory and in the store; 30 is set only by storeSettings
    // at a normal end.
    EXPECT_EQ(s.version(), 0);
    EXPECT_DOUBLE_EQ(s.firstRunDate(), toDateValue(now));
    EXPECT_TRUE(s.startAuto());
    EXPECT_TRUE(s.startWindows());
    EXPECT_FALSE(s.startAtTime());
    EXPECT_FALSE(s.autoShow());
    EXPECT_EQ(s.firstGo(), 0);
    EXPECT_FALSE(s.windowCentred());
    EXPECT_FALSE(s.alwaysTop());
    EXPECT_FALSE(s.showHoroscope());
    EXPECT_EQ(s.newsName(), SettingsRecord::defaultNewsName());
    EXPECT_EQ(s.newsIndex(), 1);
    EXPECT_EQ(s.skinName(), QString());
    // Repairs: born now, start at 08:00.
    EXPECT_DOUBLE_EQ(s.bornDate(), toDateValue(now));
    // Times are fractions of a day, so a third of 24 hours is 08:00.
    EXPECT_DOUBLE_EQ(s.startupTime(), 1.0 / 3.0);
    // A fresh record never matches today: the first start after 04:00 is a new day.
    EXPECT_EQ(l.state.newDay, 1);
    EXPECT_DOUBLE_EQ(s.lastDayStamp(), toDateValue(now));

    // Must come before the comparison below, which reads through the optional.
    ASSERT_TRUE(l.store.value.has_value());
    EXPECT_EQ(*l.store.value, s.toBytes());
}

// Each case breaks one thing. The byte 0x1e is 30, so the records of 156 and 158 bytes have the
// right version and fail by size alone; the version 29 record has the right size, 1 + 156 = 157
// bytes.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsBadStore,
    testing::Values(BadStoreCase { "Absent", std::nullopt }, BadStoreCase { "Empty", QByteArray() },
        BadStoreCase { "Size156", QByteArray(156, '\x1e') },
        BadStoreCase { "Size158", QByteArray(158, '\x1e') },
        BadStoreCase { "Version29", QByteArray(1, '\x1d') + QByteArray(156, '\0') },
        BadStoreCase { "Version0", QByteArray(157, '\0') }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Settings, WrongStoredValueIsDeletedBeforeTheNewOneIsWritten)
{
    Loader l;
    l.store.value = QByteArray(156, '\x1e');
    l.load(at(2026, 12, 13, 9, 0));
    // The log fixes the order as well as the calls: if the removal came last, it would delete the
    // record just written.
    EXPECT_EQ(l.store.log, (QStringList { "read", "remove", "write" }));
}

TEST(Settings, StoredRecordIsKeptAndRepairedOnlyWhereZero)
{
    Loader l;
    // The stamp is from 05:00 on the same day, so no new day begins and the two zero fields are
    // the only reason to write the record back.
    l.store.value = storedRecord(toDateValue(at(2026, 12, 13, 5, 0)), 0.0, 0.0);
    const QDateTime now = at(2026, 12, 13, 10, 0);
    l.load(now);
    const SettingsRecord &s = l.state.settings;
    EXPECT_EQ(s.version(), 30);
    EXPECT_EQ(s.newsName(), QStringLiteral("Inne źródło"));
    EXPECT_EQ(s.newsIndex(), 7);
    EXPECT_DOUBLE_EQ(s.firstRunDate(), 40000.5);
    EXPECT_DOUBLE_EQ(s.startupTime(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.bornDate(), toDateValue(now));
    EXPECT_EQ(*l.store.value, s.toBytes()) << "written back repaired";

    Loader kept;
    // The counterpart: non-zero values stay as they are, even though the missing stamp makes this
    // start a new day.
    kept.store.value = storedRecord(0.0, 0.75, 29000.0);
    kept.load(now);
    EXPECT_DOUBLE_EQ(kept.state.settings.startupTime(), 0.75);
    EXPECT_DOUBLE_EQ(kept.state.settings.bornDate(), 29000.0);
}

struct NewDayCase
{
    const char *name;
    QDateTime lastStart; // invalid: no stamp
    QDateTime now;
    int newDay;
};

class SettingsNewDay : public testing::TestWithParam<NewDayCase>
{
};

TEST_P(SettingsNewDay, DayBeginsAtFour)
{
    const NewDayCase &c = GetParam();
    // A row without a last start gets the stamp 0.0, which matches no real start and so counts as
    // another day.
    const double stamp = c.lastStart.isValid() ? toDateValue(c.lastStart) : 0.0;
    Loader l;
    l.store.value = storedRecord(stamp);
    l.load(c.now);
    EXPECT_EQ(l.state.newDay, c.newDay);
    // The stamp moves only when a new day is counted. If a start at 03:59 moved it too, the start
    // at 04:01 would find today's date and the new day would be lost.
    EXPECT_DOUBLE_EQ(l.state.settings.lastDayStamp(), c.newDay == 1 ? toDateValue(c.now) : stamp);
    // A new day changes the stamp; on the same day the store already holds the record as it is.
    EXPECT_EQ(l.store.writes, c.newDay == 1 ? 1 : 0);
    EXPECT_EQ(*l.store.value, l.state.settings.toBytes());
}

// Two conditions must both hold: the stamp's date differs from today's, and the time is past
// 04:00, which is exclusive, so 04:00:00.000 gives 0 and one millisecond later gives 1. The dates
// need only differ: with the clock turned back from the 20th to the 13th, the start still counts
// as a new day.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsNewDay,
    testing::Values(NewDayCase { "NoStampAt0401", {}, at(2026, 12, 13, 4, 1), 1 },
        NewDayCase { "NewDayAt0359", at(2026, 12, 12, 9, 0), at(2026, 12, 13, 3, 59), 0 },
        NewDayCase { "NewDayExactlyAtFour", at(2026, 12, 12, 9, 0), at(2026, 12, 13, 4, 0, 0, 0), 0 },
        NewDayCase { "NewDayOneMsAfterFour", at(2026, 12, 12, 9, 0), at(2026, 12, 13, 4, 0, 0, 1), 1 },
        NewDayCase { "NewDayAt0401", at(2026, 12, 12, 9, 0), at(2026, 12, 13, 4, 1), 1 },
        NewDayCase { "SameDayLater", at(2026, 12, 13, 4, 1), at(2026, 12, 13, 22, 0), 0 },
        NewDayCase { "AfterLateStartBeforeFour", at(2026, 12, 12, 23, 0), at(2026, 12, 13, 2, 0), 0 },
        NewDayCase { "AfterLateStartAfterFour", at(2026, 12, 12, 23, 0), at(2026, 12, 13, 4, 30), 1 },
        NewDayCase { "ClockTurnedBack", at(2026, 12, 20, 9, 0), at(2026, 12, 13, 9, 0), 1 }),
    [](const auto &info) { return std::string(info.param.name); });

// Stamps no program writes (a damaged record of the right size and version) are no day at all.
// The record goes back to the store whenever a byte of it changed, and only then.
TEST(Settings, WrittenBackWhenChanged)
{
    // Both times are after 04:00 on one date, so the stamp stays as it is and each write has to
    // come from the change named in the row.
    const double morning = toDateValue(at(2026, 12, 13, 5, 0));
    const QDateTime noon = at(2026, 12, 13, 12, 0);
    struct Case
    {
        const char *name;
        std::optional<QByteArray> stored;
        int writes;
    } cases[] = {
        { "unchanged on the same day", storedRecord(morning), 0 },
        { "start time repaired", storedRecord(morning, 0.0), 1 },
        { "birth date repaired", storedRecord(morning, 0.25, 0.0), 1 },
        { "first run", std::nullopt, 1 },
    };
    for (const Case &c : cases) {
        Loader l;
        l.store.value = c.stored;
        // A first run creates, repairs and stamps the record, yet it must reach the store in a
        // single write.
        l.load(noon);
        EXPECT_EQ(l.store.writes, c.writes) << c.name;
        EXPECT_EQ(*l.store.value, l.state.settings.toBytes()) << c.name;
    }
}

TEST(Settings, AStampThatIsNoDateIsAnotherDay)
{
    // None of these can be turned into a date, and 9.3e18 lies just above the largest signed
    // 64-bit integer, about 9.22e18. A plain conversion to an integer would be undefined in C++,
    // so the range has to be checked first.
    for (const double stamp : { std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -1e300, 1e300, 9.3e18 }) {
        Loader l;
        l.store.value = storedRecord(stamp);
        l.load(at(2026, 12, 13, 4, 1));
        EXPECT_EQ(l.state.newDay, 1) << stamp;
    }
}

TEST(Settings, ThreeStartsOnOneDay)
{
    Loader l;
    l.store.value = storedRecord(toDateValue(at(2026, 12, 12, 8, 0)));
    // Too early for a new day: the stamp of the 12th stays in the store, and that is what lets the
    // next start count. That one stores the 13th, so the start at noon finds its own date.
    l.load(at(2026, 12, 13, 3, 59));
    EXPECT_EQ(l.state.newDay, 0);
    l.load(at(2026, 12, 13, 4, 1));
    EXPECT_EQ(l.state.newDay, 1);
    l.load(at(2026, 12, 13, 12, 0));
    EXPECT_EQ(l.state.newDay, 0);
}

TEST(Settings, KilledFirstRunIsForgottenAtTheNextStart)
{
    // The first run writes its record with version 0; without a normal end the next start
    // deletes it and creates a new one.
    Loader first;
    first.load(at(2026, 12, 12, 9, 0));
    Loader second;
    // Hands the record over as the first run left it, with no storeSettings in between, so its
    // version byte is still 0.
    second.store.value = first.store.value;
    second.load(at(2026, 12, 13, 9, 0));
    EXPECT_DOUBLE_EQ(second.state.settings.firstRunDate(), toDateValue(at(2026, 12, 13, 9, 0)));
}

TEST(Settings, UnwritableStoreLeavesTheRecordInMemory)
{
    Loader l;
    l.store.writable = false;
    // A failed write during loading is not fatal: the created values and the new-day flag are
    // usable in memory. Only storeSettings reports the failure, through its result.
    l.load(at(2026, 12, 13, 9, 0));
    EXPECT_EQ(l.state.settings.newsIndex(), 1);
    EXPECT_EQ(l.state.newDay, 1);
    EXPECT_FALSE(storeSettings(l.state, l.store));
}

TEST(Settings, MutesTheNavigationSoundAndKeepsItsSetting)
{
    Loader l;
    l.sound.value = QStringLiteral("klik.wav");
    l.load(at(2026, 12, 13, 9, 0));
    // The old setting must be saved before the sound is muted, because savedNavSound is then the
    // only copy from which the end of the run can restore it.
    EXPECT_EQ(l.state.savedNavSound, QStringLiteral("klik.wav"));
    EXPECT_EQ(l.sound.value, QString());
}

TEST(Settings, StoreSetsTheVersion)
{
    Loader l;
    l.load(at(2026, 12, 13, 9, 0));
    // This step turns a first run's record into one that the next load accepts: version 30 in byte
    // 0 and the full 157 bytes.
    ASSERT_TRUE(storeSettings(l.state, l.store));
    EXPECT_EQ(uchar(l.store.value->at(0)), 30);
    EXPECT_EQ(l.store.value->size(), 157);
}

} // namespace
