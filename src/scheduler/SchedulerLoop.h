#pragma once

#include <span>
#include <string_view>

namespace rz::scheduler {

class Clock;
class InstanceLock;
class Launcher;
class Sleeper;

// Seconds between two checks of the clock.
inline constexpr unsigned checkIntervalSeconds = 60;

// The whole scheduler: reads the command line (without the program name), ends at once with 0
// when no valid time is given or when another scheduler holds the lock, otherwise checks the clock
// right away and then once a minute, launching once on each date when the set time has been
// reached. Returns the exit code, 0, when the sleeper reports that the program has been asked to end.
int runScheduler(std::span<const std::string_view> args, Clock &clock, Sleeper &sleeper, Launcher &launcher,
    InstanceLock &lock);

} // namespace rz::scheduler
