#pragma once

#include "scheduler/LocalTime.h"

namespace rz::scheduler {

// Source of the local time of day.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalTime now() = 0;
};

} // namespace rz::scheduler
