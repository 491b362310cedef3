#include "scheduler/Schedule.h"

#include "scheduler/Clock.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

using namespace rz::scheduler;

namespace {

class FixedClock final : public Clock
{
public:
    LocalTime now() override { return { 17, 10, 0 }; }
};

struct ArgumentCase
{
    std::vector<std::string_view> args;
    bool timeGiven;
    int hour;
    int minute;
    int lastLaunchDay;
};

class ScheduleArguments : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ScheduleArguments, SetTimeAndLaunchedDay)
{
    const ArgumentCase &c = GetParam();
    FixedClock clock;
    const Schedule s = Schedule::fromArguments(c.args, clock);
    EXPECT_EQ(s.timeGiven(), c.timeGiven);
    EXPECT_EQ(s.launchHour(), c.hour);
    EXPECT_EQ(s.launchMinute(), c.minute);
    EXPECT_EQ(s.lastLaunchDay(), c.lastLaunchDay);
}

// The clock of these cases reads day 17.
INSTANTIATE_TEST_SUITE_P(Table, ScheduleArguments,
    testing::Values(ArgumentCase { {}, false, 8, 0, 0 }, // start values, the program ends
        ArgumentCase { { "/t=08:30" }, true, 8, 30, 0 }, ArgumentCase { { "/t=23:59" }, true, 23, 59, 0 },
        ArgumentCase { { "/t=8:30" }, false, 8, 0, 0 }, // first ":" is the fifth character
        ArgumentCase { { "/t=0::30" }, false, 8, 0, 0 }, ArgumentCase { { "/t=08" }, false, 8, 0, 0 },
        ArgumentCase { { "/T=08:30" }, false, 8, 0, 0 }, // prefix is case-sensitive
        ArgumentCase { { "t=08:30" }, false, 8, 0, 0 }, ArgumentCase { { " /t=08:30" }, false, 8, 0, 0 },
        ArgumentCase { { "/t=ab:cd" }, true, 0, 0, 0 }, // no digits read: 00:00
        ArgumentCase { { "/t=25:00" }, true, 25, 0, 0 }, // never reached
        ArgumentCase { { "/t=07:5x" }, true, 7, 5, 0 }, // digits up to the first other one
        ArgumentCase { { "/t=0x:07" }, true, 0, 7, 0 },
        ArgumentCase { { "/t=-1:00" }, true, 255, 0, 0 }, // low 8 bits of -1
        ArgumentCase { { "/t=+8:30" }, true, 8, 30, 0 },
        ArgumentCase { { "/t= 8:30" }, true, 0, 30, 0 }, // a blank ends the number
        ArgumentCase { { "/t=08:75" }, true, 8, 75, 0 },
        ArgumentCase { { "/t=08:3" }, true, 8, 3, 0 }, // short minute part
        ArgumentCase { { "/t=08:" }, true, 8, 0, 0 },
        ArgumentCase { { "/t=08:30:45" }, true, 8, 30, 0 }, // only characters 7 and 8
        ArgumentCase { { "/t=08:30", "/auto" }, true, 8, 30, 17 },
        ArgumentCase { { "/t=08:30", "/AUTO" }, true, 8, 30, 0 }, // exact comparison
        ArgumentCase { { "/t=08:30", "/auto " }, true, 8, 30, 0 },
        ArgumentCase { { "/t=08:30", "x", "/auto" }, true, 8, 30, 0 }, // only the second counts
        ArgumentCase { { "/t=08:30", "/auto", "x" }, true, 8, 30, 17 }, // extra arguments ignored
        ArgumentCase { { "/t=8:30", "/auto" }, false, 8, 0, 17 }, // "/auto" even without a time
        ArgumentCase { { "/auto" }, false, 8, 0, 0 }));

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
    EXPECT_FALSE(s.isDue({ 5, 8, 29 }));
    EXPECT_FALSE(s.isDue({ 5, 7, 59 }));
    EXPECT_TRUE(s.isDue({ 5, 8, 30 }));
    EXPECT_TRUE(s.isDue({ 5, 9, 0 }));
    EXPECT_TRUE(s.isDue({ 5, 23, 59 }));
    s.markLaunched({ 5, 8, 30 });
    EXPECT_FALSE(s.isDue({ 5, 23, 59 }));
    EXPECT_FALSE(s.isDue({ 6, 8, 29 }));
    EXPECT_TRUE(s.isDue({ 6, 8, 30 }));
}

TEST(ScheduleRule, MinuteAboveFiftyNineIsReachedWithTheNextHour)
{
    FixedClock clock;
    const std::vector<std::string_view> args { "/t=08:75" };
    const Schedule s = Schedule::fromArguments(args, clock);
    EXPECT_FALSE(s.isDue({ 5, 8, 59 }));
    EXPECT_TRUE(s.isDue({ 5, 9, 0 }));
}

} // namespace
