#pragma once

#include "scheduler/Sleeper.h"

namespace rz::scheduler {

// Sleeps on the monotonic clock while waiting for SIGTERM, the signal by which the main program
// ends every scheduler. SIGTERM must be blocked in the calling thread (see blockTermination), so
// that it is taken here and never lost between two sleeps; other signals do not cut a sleep short.
class SignalSleeper final : public Sleeper
{
public:
    // Returns false as soon as SIGTERM arrives; with 0 seconds only looks whether it is pending.
    bool sleepSeconds(unsigned seconds) override;

    // Blocks SIGTERM in the calling thread with its default action restored, so that it waits
    // for sleepSeconds.
    static void blockTermination();
};

} // namespace rz::scheduler
