#include "scheduler/SchedulerLoop.h"

#include "scheduler/InstanceLock.h"
#include "scheduler/Launcher.h"
#include "scheduler/SimulatedTime.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rz::scheduler {

void PrintTo(const LocalTime &t, std::ostream *os)
{
    *os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute;
}

} // namespace rz::scheduler

using namespace rz::scheduler;

namespace {

// Stands in for the signal wait: the program is never asked to end.
class NoSignal final : public Sleeper
{
public:
    bool sleepSeconds(unsigned) override { return true; }
};

// A lock that is granted or refused as the test says, and counts the requests.
class TestLock final : public InstanceLock
{
public:
    bool acquire() override
    {
        ++requests;
        return granted;
    }
    bool granted = true;
    int requests = 0;
};

// Runs the scheduler on a simulated clock from a start time for a number of minutes and records
// the clock at every launch and every sleep's length.
class SchedulerRun : public testing::Test, private Sleeper, private Launcher
{
protected:
    // jumps: the simulated clock's changes, " AT:SHIFT" each (see SimulatedTime).
    int run(std::vector<std::string_view> args, const std::string &start, int minutes,
        const std::string &jumps = {})
    {
        m_time = SimulatedTime::fromText(start + ' ' + std::to_string(minutes) + jumps, m_noSignal);
        if (!m_time)
            ADD_FAILURE() << "bad simulated start " << start;
        return runScheduler(args, *m_time, *this, *this, lock);
    }

    TestLock lock;
    std::vector<LocalTime> launches;
    std::vector<unsigned> sleeps;

private:
    bool sleepSeconds(unsigned seconds) override
    {
        // Recorded before the clock moves, so the sleep that ends the run is counted too.
        sleeps.push_back(seconds);
        return m_time->sleepSeconds(seconds);
    }
    void launch() override { launches.push_back(m_time->now()); }

    NoSignal m_noSignal;
    std::optional<SimulatedTime> m_time;
};

constexpr int day = 24 * 60;

TEST_F(SchedulerRun, NoValidTimeEndsAtOnceWithoutCheckingOrSleeping)
{
    for (const auto &args : std::vector<std::vector<std::string_view>> {
             {}, { "/t=8:30" }, { "/t=8:30", "/auto" }, { "/auto" }, { "" }, { "08:30" } }) {
        EXPECT_EQ(run(args, "2024-03-10 09:10", day), 0);
        EXPECT_TRUE(launches.empty());
        EXPECT_TRUE(sleeps.empty());
    }
    EXPECT_EQ(lock.requests, 0);
}

TEST_F(SchedulerRun, AnotherSchedulerHoldingTheLockEndsAtOnceWithoutLaunching)
{
    lock.granted = false;
    EXPECT_EQ(run({ "/t=08:30" }, "2024-03-10 09:10", day), 0);
    EXPECT_EQ(lock.requests, 1);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(sleeps.empty());
}

// A clock set back or a long suspend: a date counts as a whole, so a day before the last launch
// is not launched again and the same day of a later month is launched.
TEST_F(SchedulerRun, ClockSetBackAndMonthsSuspend)
{
    run({ "/t=08:30" }, "2024-03-11 09:00", 1440, " 5:-600");
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 11, 9, 0 } }));
    launches.clear();
    run({ "/t=08:30" }, "2024-03-10 08:00", 1000, " 60:44640");
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 10, 8, 30 }, { 2024, 4, 10, 9, 0 } }));
}

TEST_F(SchedulerRun, StartedAfterTheSetTimeLaunchesAtTheFirstCheck)
{
    EXPECT_EQ(run({ "/t=08:30" }, "2024-03-10 09:10", 10), 0);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 10, 9, 10 } }));
    EXPECT_EQ(sleeps, std::vector<unsigned>(11, 60u)); // the eleventh sleep runs past the end
}

TEST_F(SchedulerRun, AutoSkipsTodayAndLaunchesNextDayAtTheSetTime)
{
    run({ "/t=08:30", "/auto" }, "2024-03-10 07:00", 2 * day + 2 * 60);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 11, 8, 30 }, { 2024, 3, 12, 8, 30 } }));
}

TEST_F(SchedulerRun, AutoInCapitalsHasNoEffect)
{
    run({ "/t=08:30", "/AUTO" }, "2024-03-10 09:10", 5);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 10, 9, 10 } }));
}

TEST_F(SchedulerRun, LaunchOnTheThirtyFirstIsFollowedByOneOnTheFirst)
{
    run({ "/t=08:30" }, "2024-01-31 08:00", 2 * day);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 1, 31, 8, 30 }, { 2024, 2, 1, 8, 30 } }));
}

TEST_F(SchedulerRun, LastMinuteOfTheDayLaunchesOnlyThen)
{
    run({ "/t=23:59" }, "2024-02-28 23:58", 2 * day);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 2, 28, 23, 59 }, { 2024, 2, 29, 23, 59 } }));
}

TEST_F(SchedulerRun, SetTimeWithoutDigitsMeansMidnight)
{
    run({ "/t=ab:cd" }, "2024-03-10 12:00", day + 1);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 10, 12, 0 }, { 2024, 3, 11, 0, 0 } }));
}

TEST_F(SchedulerRun, HourAboveTwentyThreeNeverLaunches)
{
    EXPECT_EQ(run({ "/t=25:00" }, "2024-03-10 00:00", 3 * day), 0);
    EXPECT_TRUE(launches.empty());
    // One sleep for each of the 4320 minutes and one that passes the end.
    EXPECT_EQ(sleeps.size(), 3u * day + 1);
}

TEST_F(SchedulerRun, MinuteReadUpToTheFirstNonDigit)
{
    run({ "/t=07:5x" }, "2024-03-10 07:00", 10);
    EXPECT_EQ(launches, (std::vector<LocalTime> { { 2024, 3, 10, 7, 5 } }));
}

// A sleeper that reports the end request stops the loop with exit code 0, also right after a launch.
TEST(SchedulerEnd, EndRequestDuringTheSleepEndsWithZero)
{
    struct : Clock
    {
        LocalTime now() override { return { 2024, 3, 3, 12, 0 }; }
    } clock;
    struct : Sleeper
    {
        int calls = 0;
        bool sleepSeconds(unsigned) override { return ++calls < 3; }
    } sleeper;
    struct : Launcher
    {
        int calls = 0;
        void launch() override { ++calls; }
    } launcher;
    const std::vector<std::string_view> args { "/t=08:00" };
    TestLock lock;
    EXPECT_EQ(runScheduler(args, clock, sleeper, launcher, lock), 0);
    EXPECT_EQ(sleeper.calls, 3);
    EXPECT_EQ(launcher.calls, 1);
}

} // namespace
