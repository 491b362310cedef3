#include "scheduler/Schedule.h"

#include "scheduler/Clock.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

using namespace rz::scheduler;

namespace {

class FixedClock final : public Clock
{
public:
    LocalTime now() override { return { 2024, 3, 17, 10, 0 }; }
};

// What a command line sets, as the schedule shows it: whether a time was given, the first time of
// day at which a day is due ("" when no time of day reaches it), and the day counted as launched
// already (0 for none).
struct ArgumentCase
{
    std::vector<std::string_view> args;
    bool timeGiven;
    const char *firstDue;
    int launchedDay;
};

// The first minute of the day at which the schedule is due, as "HH:MM", or "" when none is.
std::string firstDueOn(const Schedule &schedule, int day)
{
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            if (schedule.isDue({ 2024, 3, day, hour, minute })) {
                char text[6];
                std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
                return text;
            }
        }
    }
    return {};
}

class ScheduleArguments : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ScheduleArguments, SetTimeAndLaunchedDay)
{
    const ArgumentCase &c = GetParam();
    FixedClock clock;
    const Schedule s = Schedule::fromArguments(c.args, clock);
    EXPECT_EQ(s.timeGiven(), c.timeGiven);
    for (int day = 17; day <= 31; ++day)
        EXPECT_EQ(firstDueOn(s, day), day == c.launchedDay ? "" : c.firstDue) << "day " << day;
}

// The clock of these cases reads day 17. Without a valid time the schedule keeps 08:00.
INSTANTIATE_TEST_SUITE_P(Table, ScheduleArguments,
    testing::Values(ArgumentCase { {}, false, "08:00", 0 }, // start values, the program ends
        ArgumentCase { { "/t=08:30" }, true, "08:30", 0 }, ArgumentCase { { "/t=23:59" }, true, "23:59", 0 },
        ArgumentCase { { "/t=8:30" }, false, "08:00", 0 }, // first ":" is the fifth character
        ArgumentCase { { "/t=0::30" }, false, "08:00", 0 }, ArgumentCase { { "/t=08" }, false, "08:00", 0 },
        ArgumentCase { { "/T=08:30" }, false, "08:00", 0 }, // prefix is case-sensitive
        ArgumentCase { { "t=08:30" }, false, "08:00", 0 },
        ArgumentCase { { " /t=08:30" }, false, "08:00", 0 },
        ArgumentCase { { "/t=ab:cd" }, true, "00:00", 0 }, // no digits read: 00:00
        ArgumentCase { { "/t=25:00" }, true, "", 0 }, // never reached
        ArgumentCase { { "/t=07:5x" }, true, "07:05", 0 }, // digits up to the first other one
        ArgumentCase { { "/t=0x:07" }, true, "00:07", 0 },
        ArgumentCase { { "/t=-1:00" }, true, "", 0 }, // low 8 bits of -1: hour 255, never reached
        ArgumentCase { { "/t=+8:30" }, true, "08:30", 0 },
        ArgumentCase { { "/t= 8:30" }, true, "00:30", 0 }, // a blank ends the number
        ArgumentCase { { "/t=08:75" }, true, "09:00", 0 }, // minute 75 is reached with the next hour
        ArgumentCase { { "/t=08:3" }, true, "08:03", 0 }, // short minute part
        ArgumentCase { { "/t=08:" }, true, "08:00", 0 },
        ArgumentCase { { "/t=08:30:45" }, true, "08:30", 0 }, // only characters 7 and 8
        ArgumentCase { { "/t=08:30", "/auto" }, true, "08:30", 17 },
        ArgumentCase { { "/t=08:30", "/AUTO" }, true, "08:30", 0 }, // exact comparison
        ArgumentCase { { "/t=08:30", "/auto " }, true, "08:30", 0 },
        ArgumentCase { { "/t=08:30", "x", "/auto" }, true, "08:30", 0 }, // only the second counts
        ArgumentCase { { "/t=08:30", "/auto", "x" }, true, "08:30", 17 }, // extra arguments ignored
        ArgumentCase { { "/t=8:30", "/auto" }, false, "08:00", 17 }, // "/auto" even without a time
        ArgumentCase { { "/auto" }, false, "08:00", 0 }));

TEST(LeadingNumber, ReadsSignedDecimalUpToFirstOtherCharacterLow8Bits)
{
    const struct
    {
        std::string_view text;
        int value;
    } cases[] = { { "08", 8 }, { "5x", 5 }, { "ab", 0 }, { "", 0 }, { "-", 0 }, { "-1", 255 }, { "+7", 7 },
        { " 5", 0 }, { "9-", 9 }, { "300", 44 }, { "-300", 212 }, { "4294967297", 1 } };
    for (const auto &c : cases)
        EXPECT_EQ(leadingNumberLow8(c.text), c.value) << c.text;
}

TEST(ScheduleRule, DueOnceTheSetTimeIsReachedOnAnotherDay)
{
    FixedClock clock;
    const std::vector<std::string_view> args { "/t=08:30" };
    Schedule s = Schedule::fromArguments(args, clock);
    EXPECT_FALSE(s.isDue({ 2024, 3, 5, 8, 29 }));
    EXPECT_FALSE(s.isDue({ 2024, 3, 5, 7, 59 }));
    EXPECT_TRUE(s.isDue({ 2024, 3, 5, 8, 30 }));
    EXPECT_TRUE(s.isDue({ 2024, 3, 5, 9, 0 }));
    EXPECT_TRUE(s.isDue({ 2024, 3, 5, 23, 59 }));
    s.markLaunched({ 2024, 3, 5, 8, 30 });
    EXPECT_FALSE(s.isDue({ 2024, 3, 5, 23, 59 }));
    EXPECT_FALSE(s.isDue({ 2024, 3, 6, 8, 29 }));
    EXPECT_TRUE(s.isDue({ 2024, 3, 6, 8, 30 }));
}

// The last launch's whole date counts: a date before it (a clock set back) is not due, the same
// day of the month in another month or year is.
TEST(ScheduleRule, DaysCountByTheirWholeDate)
{
    FixedClock clock;
    const std::vector<std::string_view> args { "/t=08:30", "/auto" }; // launched on 2024-03-17
    const Schedule s = Schedule::fromArguments(args, clock);
    const struct
    {
        LocalTime when;
        bool due;
    } cases[] = {
        { { 2024, 3, 17, 23, 59 }, false },
        { { 2024, 3, 16, 23, 0 }, false }, // set back across midnight
        { { 2024, 2, 28, 9, 0 }, false },
        { { 2023, 12, 31, 9, 0 }, false },
        { { 2024, 3, 18, 8, 30 }, true },
        { { 2024, 4, 17, 8, 30 }, true }, // a month later
        { { 2025, 3, 17, 8, 30 }, true }, // a year later
        { { 2025, 1, 1, 8, 30 }, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.isDue(c.when), c.due) << c.when.year << '-' << c.when.month << '-' << c.when.day;
}

TEST(ScheduleRule, MinuteAboveFiftyNineIsReachedWithTheNextHour)
{
    FixedClock clock;
    const std::vector<std::string_view> args { "/t=08:75" };
    const Schedule s = Schedule::fromArguments(args, clock);
    EXPECT_FALSE(s.isDue({ 2024, 3, 5, 8, 59 }));
    EXPECT_TRUE(s.isDue({ 2024, 3, 5, 9, 0 }));
}

} // namespace
