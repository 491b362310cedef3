#pragma once

#include "scheduler/Clock.h"
#include "scheduler/Sleeper.h"

#include <ctime>
#include <optional>
#include <string_view>

namespace rz::scheduler {

// Test hook for runs of the real executable: a local clock that starts at a given date and time
// and moves on only when the scheduler sleeps, by the length of the sleep, without waiting. The
// run lasts a given number of simulated minutes; a sleep that would go past them ends the program
// with exit code 0, as if it had been ended from outside. SIGTERM still ends it at once (the real
// sleeper is asked, with no wait, at every sleep). Only the clock and the sleep are replaced: the
// command line, the launch rule and the launch itself stay those of the normal program.
class SimulatedTime final : public Clock, public Sleeper
{
public:
    // text: "YYYY-MM-DD HH:MM MINUTES". Empty when it is not exactly in that form or not a valid date.
    static std::optional<SimulatedTime> fromText(std::string_view text, Sleeper &real);

    LocalTime now() override;
    bool sleepSeconds(unsigned seconds) override;

private:
    SimulatedTime(std::time_t start, long long seconds, Sleeper &real);

    std::time_t m_now; // calendar arithmetic in UTC: no time-zone shifts in the simulated days
    long long m_secondsLeft;
    Sleeper *m_real;
};

} // namespace rz::scheduler
