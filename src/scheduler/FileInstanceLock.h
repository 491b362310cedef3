#pragma once

#include "scheduler/InstanceLock.h"

#include <string>
#include <string_view>

namespace rz::scheduler {

// One scheduler per user and display: an exclusive flock on startplan-DISPLAY.lock in the user's
// runtime folder ($XDG_RUNTIME_DIR), or in the state folder (rozbudzik/ under $XDG_STATE_HOME or
// ~/.local/state) when there is none. The kernel ends the lock with the process; the descriptor
// is closed on exec, so a launched main program does not hold it. A scheduler whose predecessor
// is just ending (the main program ends it and starts a new one at its exit) waits a moment for
// the lock; when it stays taken, acquire says so on standard error and returns false. Without a
// folder for the lock file, or when it cannot be opened, the scheduler runs unguarded.
class FileInstanceLock final : public InstanceLock
{
public:
    FileInstanceLock() = default;
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock &) = delete;
    FileInstanceLock &operator=(const FileInstanceLock &) = delete;

    bool acquire() override;

    // The display the scheduler serves, as a file-name part: $DISPLAY without its screen number
    // (":0.1" is ":0"), else $WAYLAND_DISPLAY, with "/" turned into "_"; empty for none.
    static std::string displayKey(const char *display, const char *waylandDisplay);
    // The lock file for the given environment values (null when unset); empty when no folder is known.
    static std::string lockFilePath(
        const char *runtimeDir, const char *stateHome, const char *home, std::string_view displayKey);

private:
    int m_fd = -1;
};

} // namespace rz::scheduler
