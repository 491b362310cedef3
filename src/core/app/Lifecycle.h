#pragma once

#include "core/app/AppState.h"
#include "core/platform/PlatformServices.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace rz {

// The first two command-line parameters (after the program name), compared exactly.
struct CommandLine
{
    QString first;
    QString second;

    static CommandLine fromArguments(const QStringList &argumentsAfterProgram);
    bool isAuto() const { return first == QLatin1String("/auto"); }
    bool isInstallSkin() const { return first == QLatin1String("/install_skin"); }
};

// What the autostart entry runs: a program and its arguments.
struct AutostartCommand
{
    QString program;
    QStringList arguments;
};

// The scheduler's time parameter for a time of day: "/t=HH:MM".
QString schedulerTimeArgument(double startupTime);

// The autostart command the settings ask for, or none when the entry is to be removed: with
// automatic start at a set time the scheduler with the time parameter, with start together with
// the system this program with "/auto" (it wins when both are set).
std::optional<AutostartCommand> autostartCommand(const SettingsRecord &settings, const ProgramPaths &paths);

// The name of the scheduler's executable in the program's folder.
inline QString schedulerFileName()
{
    return QStringLiteral("startplan");
}

// The tasks at the end of every run, in order: store the settings, end every running scheduler,
// start a fresh one in the time mode, rewrite or remove the autostart entry, restore the navigation
// sound. The first step that fails silently skips the rest.
void exitTasks(AppState &state, PlatformServices &services);

// What the start sequence hands to the user interface.
struct StartHooks
{
    // Installs a skin file given on the command line; may clear state.runUi.
    std::function<void(const QString &file)> installSkin;
    // Creates the windows and runs the event loop until the main window closes.
    std::function<void()> runUserInterface;
};

// The whole run of the main program from the settings load to the exit tasks; returns the exit code.
int runProgram(const QStringList &argumentsAfterProgram, AppState &state, PlatformServices &services,
    const StartHooks &hooks);

} // namespace rz
