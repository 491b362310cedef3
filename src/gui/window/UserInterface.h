#pragma once

#include "core/app/AppState.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"

namespace rz {

class TerminationSignals;

// Creates the program's windows and runs the event loop until the main window closes, or until
// endRequests (may be null) asks the program to end: the main window then closes as on "&Exit",
// at once when that request came while the windows were being made. A QApplication must exist.
void runUserInterface(
    AppState &state, PlatformServices &services, MessageBoxes &messages, TerminationSignals *endRequests);

} // namespace rz
