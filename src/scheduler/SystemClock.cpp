/*
 * Reads the system time and converts it to local calendar parts.
 */
#include "scheduler/SystemClock.h"

#include <ctime>

namespace rz::scheduler {

SystemClock::SystemClock()
{
    // POSIX does not require localtime_r to load the time zone itself.
    tzset();
}

LocalTime SystemClock::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm parts {};
    if (localtime_r(&t, &parts) == nullptr)
        return {};
    return LocalTime { parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min };
}

} // namespace rz::scheduler
