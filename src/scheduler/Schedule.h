#pragma once

#include "scheduler/LocalTime.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rz::scheduler {

class Clock;

// The scheduler's state: the set time, whether one was given, and the day of the last launch.
// Built from the command line `startplan /t=HH:MM [/auto]`.
class Schedule final
{
public:
    // args are the command-line arguments without the program name. The clock is read only when
    // the second argument is "/auto": then today counts as already launched.
    static Schedule fromArguments(std::span<const std::string_view> args, Clock &clock);

    bool timeGiven() const { return m_timeGiven; }

    // True when the date is later than that of the last launch and the time of day has reached the
    // set time. Days count by their whole date: a clock set back to a day before the last launch
    // does not launch again, and the same day of another month is another day.
    bool isDue(const LocalTime &now) const;
    // Counts today as launched.
    void markLaunched(const LocalTime &now);

private:
    std::uint8_t m_launchHour = 8;
    std::uint8_t m_launchMinute = 0;
    bool m_timeGiven = false;
    long m_lastLaunchDate = 0; // date of the last launch as YYYYMMDD, 0 for none yet
};

// Reads text as a signed decimal integer up to the first character that does not belong to it;
// the value read up to there counts (0 when nothing was read). Only the low 8 bits are kept.
std::uint8_t leadingNumberLow8(std::string_view text);

} // namespace rz::scheduler
