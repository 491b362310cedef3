#pragma once

#include "scheduler/Clock.h"

namespace rz::scheduler {

// The local time of the machine, in its time zone.
class SystemClock final : public Clock
{
public:
    SystemClock();
    LocalTime now() override;
};

} // namespace rz::scheduler
