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
// command line, the launch rule and the launch itself stay those of the normal program. Up to
// MaxJumps clock changes may follow, each as " AT:SHIFT": once AT minutes of the run have passed,
// the clock is set SHIFT minutes forward (or back, when negative), as a suspend or a user would.
class SimulatedTime final : public Clock, public Sleeper
{
public:
    static constexpr int MaxJumps = 4;

    // text: "YYYY-MM-DD HH:MM MINUTES" and up to MaxJumps " AT:SHIFT" in the order of AT. Empty when
    // it is not exactly in that form or not a valid date.
    static std::optional<SimulatedTime> fromText(std::string_view text, Sleeper &real);

    LocalTime now() override;
    bool sleepSeconds(unsigned seconds) override;

private:
    struct Jump
    {
        long long atSeconds = 0; // of the run
        long long shiftSeconds = 0;
    };

    SimulatedTime(std::time_t start, long long seconds, Sleeper &real);
    void applyJumps();

    std::time_t m_now; // calendar arithmetic in UTC: no time-zone shifts in the simulated days
    long long m_secondsLeft;
    long long m_secondsRun = 0;
    Sleeper *m_real;
    Jump m_jumps[MaxJumps] {};
    int m_jumpCount = 0;
    int m_jumpsDone = 0;
};

} // namespace rz::scheduler
