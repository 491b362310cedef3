#pragma once

#include "core/app/AppState.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"

namespace rz {

// Creates the program's windows and runs the event loop until the main window closes.
// A QApplication must exist.
void runUserInterface(AppState &state, PlatformServices &services, MessageBoxes &messages);

} // namespace rz
