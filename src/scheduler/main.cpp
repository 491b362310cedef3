// startplan: starts the main program once a day at a set time. Usage: startplan /t=HH:MM [/auto]

#include "scheduler/FileInstanceLock.h"
#include "scheduler/SchedulerLoop.h"
#include "scheduler/SignalSleeper.h"
#include "scheduler/SimulatedTime.h"
#include "scheduler/SpawnLauncher.h"
#include "scheduler/SystemClock.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace rz::scheduler;

namespace {

constexpr std::string_view usage
    = "Użycie: startplan /t=GG:MM [/auto]\n"
      "Uruchamia \"rozbudzik /auto\" z tego samego folderu raz dziennie o podanej godzinie.\n"
      "  /t=GG:MM  godzina startu\n"
      "  /auto     dzisiejszy start liczy się jako wykonany (tak uruchamia go rozbudzik)\n"
      "Bez godziny kończy działanie od razu; kończy go też sygnał SIGTERM. Dla jednego\n"
      "użytkownika i ekranu działa jeden harmonogram: drugi kończy się od razu.\n";

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // The only argument that gets an answer; every other one is read as the schedule or ignored.
    if (!args.empty() && args.front() == "--help")
        return ::write(STDOUT_FILENO, usage.data(), usage.size()) == ssize_t(usage.size()) ? 0 : 1;

    // Signals first, before the first check: SIGTERM waits for the sleep, finished children are
    // reaped by the system.
    SignalSleeper::blockTermination();
    SpawnLauncher::ignoreChildExits();
    SignalSleeper sleeper;
    SpawnLauncher launcher(SpawnLauncher::executableFolder());
    FileInstanceLock lock;

    // Test hook for the end-to-end tests: STARTPLAN_TEST_CLOCK="YYYY-MM-DD HH:MM MINUTES [AT:SHIFT]..." runs
    // the scheduler on a simulated clock (see SimulatedTime). Unset or malformed, it changes nothing.
    if (const char *hook = std::getenv("STARTPLAN_TEST_CLOCK")) {
        if (auto simulated = SimulatedTime::fromText(hook, sleeper))
            return runScheduler(args, *simulated, *simulated, launcher, lock);
    }
    SystemClock clock;
    return runScheduler(args, clock, sleeper, launcher, lock);
}
