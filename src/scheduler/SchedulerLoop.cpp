#include "scheduler/SchedulerLoop.h"

#include "scheduler/Clock.h"
#include "scheduler/InstanceLock.h"
#include "scheduler/Launcher.h"
#include "scheduler/Schedule.h"
#include "scheduler/Sleeper.h"

namespace rz::scheduler {

int runScheduler(std::span<const std::string_view> args, Clock &clock, Sleeper &sleeper, Launcher &launcher,
    InstanceLock &lock)
{
    Schedule schedule = Schedule::fromArguments(args, clock);
    if (!schedule.timeGiven() || !lock.acquire())
        return 0;
    for (;;) {
        const LocalTime now = clock.now();
        if (schedule.isDue(now)) {
            // The day counts as launched before the start, so a failed start is not retried today.
            schedule.markLaunched(now);
            launcher.launch();
        }
        if (!sleeper.sleepSeconds(checkIntervalSeconds))
            return 0;
    }
}

} // namespace rz::scheduler
