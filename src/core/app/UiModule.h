#pragma once

#include "core/app/AppState.h"
#include "core/platform/PlatformServices.h"

#include <QString>

namespace rz {

// The windows, the web engine and the message boxes live in a module (rozbudzik-ui.so) that the
// program loads only when a start needs them: a logon start without a window loads Qt Core alone.
struct UiModule
{
    // Installs a skin file given on the command line; may clear state.runUi.
    void (*installSkin)(AppState &state, PlatformServices &services, const QString &file);
    // Creates the windows and runs the event loop until the main window closes.
    void (*runUserInterface)(AppState &state, PlatformServices &services);
    // Ends what the module started (its application object); called once the exit tasks are done.
    void (*finish)();
};

// The module's one exported function gives its calls. argc and argv are the program's own, kept
// for the application object the module creates; argc must stay valid until finish().
using UiModuleEntry = const UiModule *(*)(int *argc, char **argv);
inline constexpr char UiModuleEntryName[] = "rozbudzik_ui_module";

// The module's file, from the program's folder.
QString uiModulePath(const QString &executableFolder);

} // namespace rz
