#pragma once

namespace rz::scheduler {

// Starts the main program for the day's launch. Fire and forget: the result is not reported to the
// loop (a failed start is not retried; it says why on standard error), the started program is
// neither waited for nor watched.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual void launch() = 0;
};

} // namespace rz::scheduler
