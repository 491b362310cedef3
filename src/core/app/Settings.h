#pragma once

#include "core/app/AppState.h"
#include "core/platform/Clock.h"
#include "core/platform/NavigationSound.h"
#include "core/platform/SettingsStore.h"

namespace rz {

// Whether a start at now is the first start of a new day given the stamp of the last one: the
// calendar day differs and the time of day is past 04:00 (a program day begins at 04:00).
bool isNewDay(double lastDayStamp, const QDateTime &now);

// Reads the settings record from the store (a value of the wrong size or version is deleted and a
// new record created), decides the new day, repairs the record, writes it back and mutes the
// navigation sound, keeping its old setting in state.savedNavSound. A store that cannot be read
// or written leaves the program on the record in memory; nothing is reported.
void loadSettings(AppState &state, SettingsStore &store, NavigationSound &sound, const Clock &clock);

// Sets the record's version to the current one and writes it; false when the store refused.
bool storeSettings(AppState &state, SettingsStore &store);

} // namespace rz
