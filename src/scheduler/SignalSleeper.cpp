#include "scheduler/SignalSleeper.h"

#include <cerrno>
#include <csignal>
#include <ctime>

namespace rz::scheduler {

namespace {

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
}

std::timespec monotonicNow()
{
    std::timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// Time from now to deadline; zero when it has passed.
std::timespec remainingUntil(const std::timespec &deadline)
{
    const std::timespec now = monotonicNow();
    std::timespec left { deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec };
    if (left.tv_nsec < 0) {
        left.tv_nsec += 1'000'000'000L;
        --left.tv_sec;
    }
    if (left.tv_sec < 0)
        return {};
    return left;
}

} // namespace

void SignalSleeper::blockTermination()
{
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t set = terminationSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

bool SignalSleeper::sleepSeconds(unsigned seconds)
{
    const sigset_t set = terminationSet();
    std::timespec deadline = monotonicNow();
    deadline.tv_sec += static_cast<std::time_t>(seconds);
    for (;;) {
        const std::timespec left = remainingUntil(deadline);
        const int taken = sigtimedwait(&set, nullptr, &left);
        if (taken == SIGTERM)
            return false;
        if (taken < 0 && errno == EINTR)
            continue; // another signal's handler ran: sleep on for the rest of the time
        if (taken < 0 && errno != EAGAIN) {
            // Cannot wait for the signal: still sleep out the time rather than poll the clock.
            const std::timespec rest = remainingUntil(deadline);
            nanosleep(&rest, nullptr);
        }
        return true;
    }
}

} // namespace rz::scheduler
