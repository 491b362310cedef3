// startplan: starts the main program once a day at a set time. Usage: startplan /t=HH:MM [/auto]

#include "scheduler/SchedulerLoop.h"
#include "scheduler/SignalSleeper.h"
#include "scheduler/SimulatedTime.h"
#include "scheduler/SpawnLauncher.h"
#include "scheduler/SystemClock.h"

#include <cstdlib>
#include <string_view>
#include <vector>

using namespace rz::scheduler;

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);

    // Signals first, before the first check: SIGTERM waits for the sleep, finished children are
    // reaped by the system.
    SignalSleeper::blockTermination();
    SpawnLauncher::ignoreChildExits();
    SignalSleeper sleeper;
    SpawnLauncher launcher(SpawnLauncher::executableFolder());

    // Test hook for the end-to-end tests: STARTPLAN_TEST_CLOCK="YYYY-MM-DD HH:MM MINUTES" runs the
    // scheduler on a simulated clock (see SimulatedTime). Unset or malformed, it changes nothing.
    if (const char *hook = std::getenv("STARTPLAN_TEST_CLOCK")) {
        if (auto simulated = SimulatedTime::fromText(hook, sleeper))
            return runScheduler(args, *simulated, *simulated, launcher);
    }
    SystemClock clock;
    return runScheduler(args, clock, sleeper, launcher);
}
