#pragma once

#include "core/app/NavInfo.h"
#include "core/app/ServerChoice.h"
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
    // Which servers the program uses (named, from the environment, or the local content), and the
    // roots made of that choice in the order they are tried, and the index of the one in use. An
    // empty root is a place of the local content before its root is known: nothing can be asked there.
    ServerChoice servers;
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

    // The server list made afresh of the choice, from its first server on.
    void useServers()
    {
        serverList = servers.roots();
        serverIndex = 0;
    }
    // The local content serves at root ("127.0.0.1:PORT/"): it fills the places no server is named for.
    void setLocalContentRoot(const QString &root)
    {
        servers.setLocalContentRoot(root);
        useServers();
    }

    QString currentServerRoot() const
    {
        return serverIndex < serverList.size() ? serverList.at(serverIndex) : QString();
    }
};

} // namespace rz
