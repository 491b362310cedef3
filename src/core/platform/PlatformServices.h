#pragma once

#include "core/platform/AutostartEntry.h"
#include "core/platform/Clock.h"
#include "core/platform/FileTypeRegistration.h"
#include "core/platform/MachineFacts.h"
#include "core/platform/NavigationSound.h"
#include "core/platform/Processes.h"
#include "core/platform/ProgramPaths.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/UrlOpener.h"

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
    // Opens addresses through the desktop; needs Qt Gui, so the user interface adds it
    // (createUrlOpener) and a start without windows has none.
    std::unique_ptr<UrlOpener> urlOpener;
    // May be null (tests): then no file type is registered.
    std::unique_ptr<FileTypeRegistration> fileTypes;
};

// The forms for the platform this program is built for, working on the given paths; all but the
// address opener.
PlatformServices createPlatformServices(const ProgramPaths &paths);
// The desktop's address opener; needs an application object of Qt Gui.
std::unique_ptr<UrlOpener> createUrlOpener();

} // namespace rz
