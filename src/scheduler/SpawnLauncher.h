#pragma once

#include "scheduler/Launcher.h"

#include <string>

namespace rz::scheduler {

// Starts the main program, "rozbudzik /auto", found by locateProgram, with the scheduler's own
// environment and current folder, and does not wait for it. The started program gets an empty
// signal mask and default actions for SIGTERM and SIGCHLD whatever the scheduler set for itself.
// The scheduler leaves the reaping of its children to the system (SIGCHLD ignored, see
// ignoreChildExits), so a finished main program never stays behind as a zombie.
class SpawnLauncher final : public Launcher
{
public:
    // ownFolder is the folder of the scheduler's executable, searched first.
    explicit SpawnLauncher(std::string ownFolder);
    void launch() override;

    // Folder of the running executable (from /proc/self/exe), empty when unknown.
    static std::string executableFolder();
    // Lets the system reap finished children at once.
    static void ignoreChildExits();

private:
    std::string m_ownFolder;
};

} // namespace rz::scheduler
