#pragma once

#include "core/app/NavInfo.h"
#include "core/app/SettingsRecord.h"
#include "core/platform/ProgramPaths.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace rz {

// The program-wide state of one run, created by main() and handed to the windows and services
// that use it. Tests build a fresh one.
struct AppState
{
    SettingsRecord settings;
    // 1 on the first start after 04:00 of a new day, 0 otherwise; 2 once the first page request
    // of the run has been handed to the web view.
    std::uint8_t newDay = 0;
    // The content server roots in the order they are tried, and the index of the one in use.
    QStringList serverList;
    std::uint8_t serverIndex = 0;
    // The main view's current load.
    NavInfo navInfo;
    // Index of the applied skin in the skin list (-1: none yet) and its style sheet name, sent with
    // every page request.
    int skinIndex = -1;
    QString skinStyle;
    // Go on to the user interface after the command line; the skin installer clears it.
    bool runUi = true;
    // The navigation sound setting found at start, written back at the end.
    QString savedNavSound;
    ProgramPaths paths;

    QString currentServerRoot() const
    {
        return serverIndex < serverList.size() ? serverList.at(serverIndex) : QString();
    }
};

} // namespace rz
