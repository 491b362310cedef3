#pragma once

#include "app/AppState.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformServices.h"

namespace rz {

// Creates the program's windows and runs the event loop until the main window closes.
// A QApplication must exist.
void runUserInterface(AppState &state, PlatformServices &services, MessageBoxes &messages);

} // namespace rz
