/*
 * Builds the Linux services in one place and hands them to the caller, which owns them through
 * unique pointers. The settings store, autostart and file types take their locations from the
 * given paths; the others are made with their defaults. The opener of addresses is not among them:
 * createUrlOpener() makes it separately.
 */
#include "core/platform/PlatformServices.h"
#include "core/platform/linux/DesktopAutostart.h"
#include "core/platform/linux/FileSettingsStore.h"
#include "core/platform/linux/LinuxClock.h"
#include "core/platform/linux/LinuxMachineFacts.h"
#include "core/platform/linux/MemoryNavigationSound.h"
#include "core/platform/linux/ProcProcesses.h"
#include "core/platform/linux/XdgFileTypeRegistration.h"

namespace rz {

PlatformServices createPlatformServices(const ProgramPaths &paths)
{
    PlatformServices services;
    services.clock = std::make_unique<LinuxClock>();
    services.settingsStore = std::make_unique<FileSettingsStore>(paths.configFile);
    services.autostart = std::make_unique<DesktopAutostart>(paths.autostartFile);
    services.navigationSound = std::make_unique<MemoryNavigationSound>();
    services.processes = std::make_unique<ProcProcesses>();
    services.machineFacts = std::make_unique<LinuxMachineFacts>();
    services.fileTypes = std::make_unique<XdgFileTypeRegistration>(paths.dataHome, paths.configHome);
    return services;
}

} // namespace rz
