#pragma once

namespace rz::scheduler {

// The parts of the local time the scheduler looks at.
struct LocalTime
{
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // day of the month, 1 to 31
    int hour = 0; // 0 to 23
    int minute = 0; // 0 to 59

    bool operator==(const LocalTime &) const = default;
};

} // namespace rz::scheduler
