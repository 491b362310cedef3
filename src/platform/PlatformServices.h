#pragma once

#include "platform/AutostartEntry.h"
#include "platform/Clock.h"
#include "platform/FileTypeRegistration.h"
#include "platform/MachineFacts.h"
#include "platform/NavigationSound.h"
#include "platform/Processes.h"
#include "platform/ProgramPaths.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"

#include <memory>

namespace rz {

// The operating-system services the program uses, owned together. The windows and the start and
// exit code receive the pieces they need; tests assemble their own with fakes.
struct PlatformServices
{
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<AutostartEntry> autostart;
    std::unique_ptr<NavigationSound> navigationSound;
    std::unique_ptr<Processes> processes;
    std::unique_ptr<MachineFacts> machineFacts;
    std::unique_ptr<UrlOpener> urlOpener;
    // May be null (tests): then no file type is registered.
    std::unique_ptr<FileTypeRegistration> fileTypes;
};

// The forms for the platform this program is built for, working on the given paths.
PlatformServices createPlatformServices(const ProgramPaths &paths);

} // namespace rz
