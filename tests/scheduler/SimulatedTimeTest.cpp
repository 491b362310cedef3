/*
 * Checks the simulated clock by building it from text and stepping it with sleeps of 60 seconds,
 * so no test waits in real time. The text gives start, span in minutes and optional jumps. Each
 * clock also gets a sleeper, whose end request must get through, so that sleeper is declared first
 * and outlives the clock.
 */
#include "scheduler/SimulatedTime.h"

#include <gtest/gtest.h>

using namespace rz::scheduler;

namespace {

class Signal final : public Sleeper
{
public:
    bool sleepSeconds(unsigned) override { return !ended; }
    bool ended = false;
};

TEST(SimulatedTime, RejectsAnythingButTheExactForm)
{
    Signal real;
    for (const char *text : { "", "2024-01-30 07:00", "2024-01-30 07:00 ", "2024-01-30 07:00 10 ",
             "2024-1-30 07:00 10", "2024-02-30 07:00 10", "2024-13-01 07:00 10", "2024-01-30 24:00 10",
             "2024-01-30 07:60 10", "2024-01-30 07:00 -1", "2024-01-30 07:00 x", "2024-01-30T07:00 10" })
        EXPECT_FALSE(SimulatedTime::fromText(text, real).has_value()) << text;
    // 2024 is a leap year, and a span of 0 minutes is valid.
    EXPECT_TRUE(SimulatedTime::fromText("2024-02-29 07:00 0", real).has_value());
    // Jumps must not go back in time order, and a fifth one is refused.
    for (const char *text : { "2024-01-30 07:00 10 5", "2024-01-30 07:00 10 5:", "2024-01-30 07:00 10 5:x",
             "2024-01-30 07:00 10 -5:1", "2024-01-30 07:00 10 5:1 4:1", "2024-01-30 07:00 10 5:1 ",
             "2024-01-30 07:00 10 1:1 2:1 3:1 4:1 5:1" })
        EXPECT_FALSE(SimulatedTime::fromText(text, real).has_value()) << text;
    // Four jumps pass, two of them at the same minute and one with a shift of 0.
    EXPECT_TRUE(SimulatedTime::fromText("2024-01-30 07:00 10 0:-60 5:1 5:44640 9:0", real).has_value());
}

// A clock set back across midnight, and a suspend of a month: the clock jumps once the run has
// lasted the given minutes, and goes on from there.
TEST(SimulatedTime, JumpsBackAndForwardAtTheGivenMinutesOfTheRun)
{
    Signal real;
    // The jump at minute 0 applies before the first reading: 00:05 less 10 minutes is 23:55 the
    // day before. 44640 minutes are 31 days, so 23:57 on 10 March becomes 10 April.
    auto time = SimulatedTime::fromText("2024-03-11 00:05 100 0:-10 2:44640", real);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->now(), (LocalTime { 2024, 3, 10, 23, 55 }));
    EXPECT_TRUE(time->sleepSeconds(60));
    EXPECT_EQ(time->now(), (LocalTime { 2024, 3, 10, 23, 56 }));
    EXPECT_TRUE(time->sleepSeconds(60));
    EXPECT_EQ(time->now(), (LocalTime { 2024, 4, 10, 23, 57 }));
}

TEST(SimulatedTime, MovesOnlyWhenSleepingAndEndsAfterItsSpan)
{
    Signal real;
    auto time = SimulatedTime::fromText("2023-12-31 23:59 2", real);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->now().day, 31);
    EXPECT_EQ(time->now().minute, 59);
    EXPECT_TRUE(time->sleepSeconds(60));
    EXPECT_EQ(time->now().day, 1);
    EXPECT_EQ(time->now().hour, 0);
    EXPECT_EQ(time->now().minute, 0);
    EXPECT_TRUE(time->sleepSeconds(60));
    EXPECT_FALSE(time->sleepSeconds(60)); // past the span
    // The refused sleep leaves the clock at 00:01.
    EXPECT_EQ(time->now().minute, 1);
}

TEST(SimulatedTime, EndRequestStillEndsTheRun)
{
    Signal real;
    auto time = SimulatedTime::fromText("2024-01-30 07:00 100", real);
    ASSERT_TRUE(time);
    // Set after the clock was built and well within its 100 minutes, so only the sleeper's answer
    // can end the run.
    real.ended = true;
    EXPECT_FALSE(time->sleepSeconds(60));
}

} // namespace
