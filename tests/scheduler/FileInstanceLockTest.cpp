/*
 * Checks, table by table, how the name and folder of a lock file are worked out from plain
 * strings, with no lock taken; keys of the form the first test expects are the last input of the
 * second.
 */
#include "scheduler/FileInstanceLock.h"

#include <gtest/gtest.h>

using namespace rz::scheduler;

namespace {

TEST(FileInstanceLock, DisplayKeyIgnoresTheScreenAndKeepsPathsOutOfTheName)
{
    const struct
    {
        // A null or empty display falls through to wayland; otherwise display wins, as "host:12.0"
        // with "wayland-0" gives "host:12".
        const char *display;
        const char *wayland;
        // Slashes become underscores because the key ends up inside a file name.
        const char *key;
    } cases[] = {
        { ":0", nullptr, ":0" },
        { ":0.1", nullptr, ":0" }, // another screen of the same display
        { "host:12.0", "wayland-0", "host:12" },
        { "[::1]:3", nullptr, "[::1]:3" },
        { "", "wayland-0", "wayland-0" },
        { nullptr, "/run/user/1000/wayland-1", "_run_user_1000_wayland-1" },
        { nullptr, nullptr, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileInstanceLock::displayKey(c.display, c.wayland), c.key) << (c.display ? c.display : "-");
}

TEST(FileInstanceLock, LockFileInTheRuntimeFolderElseTheStateFolder)
{
    const struct
    {
        // The first usable folder wins: runtime directly, then state, then home, the last two with
        // a rozbudzik subfolder.
        const char *runtime;
        const char *state;
        const char *home;
        // An empty key also drops the hyphen, giving startplan.lock.
        const char *key;
        // Empty when no folder is usable.
        const char *path;
    } cases[] = {
        { "/run/user/1000", "/s", "/h", ":0", "/run/user/1000/startplan-:0.lock" },
        { nullptr, "/s", "/h", ":0", "/s/rozbudzik/startplan-:0.lock" },
        { "relative", "", "/h", ":0",
            "/h/.local/state/rozbudzik/startplan-:0.lock" }, // only absolute folders
        { nullptr, nullptr, "/h", "", "/h/.local/state/rozbudzik/startplan.lock" },
        { nullptr, nullptr, nullptr, ":0", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileInstanceLock::lockFilePath(c.runtime, c.state, c.home, c.key), c.path) << c.path;
}

} // namespace
