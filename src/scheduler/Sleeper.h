#pragma once

namespace rz::scheduler {

// Waits between two checks of the clock.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    // Waits the given number of seconds. Returns false when the program has been asked to end
    // meanwhile (then it may return early), true otherwise.
    virtual bool sleepSeconds(unsigned seconds) = 0;
};

} // namespace rz::scheduler
