/*
 * Carries one run of the program from its arguments to its exit tasks. runProgram loads the
 * settings into the shared AppState, lets the hooks work on it, then hands the same state to
 * exitTasks, which stores it and brings the scheduler and the autostart entry in line with it. The
 * load must come first, since the exit tasks write back the record and the navigation sound it
 * filled in.
 */
#include "core/app/Lifecycle.h"

#include "base/DateValue.h"
#include "base/Logging.h"
#include "core/app/Diagnostics.h"
#include "core/app/Settings.h"

namespace rz {

CommandLine CommandLine::fromArguments(const QStringList &argumentsAfterProgram)
{
    CommandLine line;
    // value() gives an empty string past the end of the list, so a start without parameters
    // matches neither switch.
    line.first = argumentsAfterProgram.value(0);
    line.second = argumentsAfterProgram.value(1);
    return line;
}

QString schedulerTimeArgument(double startupTime)
{
    return QStringLiteral("/t=") + formatHourMinute(startupTime);
}

namespace {
// The scheduler beside this program, with the time parameter of the set start time.
AutostartCommand schedulerCommand(const SettingsRecord &settings, const ProgramPaths &paths)
{
    // The folder and the name are joined as they are, so executableFolder has to end with a
    // separator.
    return { paths.executableFolder + schedulerFileName(),
        { schedulerTimeArgument(settings.startupTime()) } };
}
} // namespace

std::optional<AutostartCommand> autostartCommand(const SettingsRecord &settings, const ProgramPaths &paths)
{
    if (!settings.startAuto())
        return std::nullopt;
    std::optional<AutostartCommand> command;
    if (settings.startAtTime())
        command = schedulerCommand(settings, paths);
    if (settings.startWindows())
        command = AutostartCommand { paths.executableFile, { QStringLiteral("/auto") } };
    return command;
}

void exitTasks(AppState &state, PlatformServices &services)
{
    if (!storeSettings(state, *services.settingsStore)) {
        qCWarning(lcApp) << "the settings could not be stored in" << state.paths.configFile;
        return;
    }
    // Ended by name, so this has to come before the new start below, or it would end the fresh
    // scheduler too.
    services.processes->terminateByName(schedulerFileName());

    const SettingsRecord &s = state.settings;
    // Tested on the flags, not on autostartCommand(): with both modes set that returns this
    // program, yet the scheduler still has to run.
    if (s.startAuto() && s.startAtTime()) {
        // Started with "/auto" so that it does not start this program again today.
        const AutostartCommand scheduler = schedulerCommand(s, state.paths);
        if (!services.processes->startDetached(
                scheduler.program, scheduler.arguments + QStringList { QStringLiteral("/auto") }))
            qCWarning(lcApp) << "the scheduler could not be started:" << scheduler.program;
    }
    const std::optional<AutostartCommand> command = autostartCommand(s, state.paths);
    const bool written = command ? services.autostart->setCommand(command->program, command->arguments)
                                 : services.autostart->remove();
    if (!written) {
        qCWarning(lcApp) << "the autostart entry could not be written in" << state.paths.autostartFile;
        return;
    }
    if (!services.navigationSound->write(state.savedNavSound))
        qCWarning(lcApp) << "the navigation sound could not be restored to" << state.savedNavSound;
}

int runProgram(const QStringList &argumentsAfterProgram, AppState &state, PlatformServices &services,
    const StartHooks &hooks)
{
    const CommandLine line = CommandLine::fromArguments(argumentsAfterProgram);
    state.runUi = true;
    loadSettings(state, *services.settingsStore, *services.navigationSound, *services.clock);
    qCDebug(lcApp) << "settings from" << state.paths.configFile << "new day" << state.newDay;
    if (line.isInstallSkin() && hooks.installSkin)
        hooks.installSkin(line.second);
    // With "/auto" and newDay 0 no window opens; newDay 1 or a start without "/auto" opens them,
    // unless installSkin cleared runUi.
    const bool windows = state.runUi && (state.newDay == 1 || !line.isAuto());
    qCDebug(lcApp) << (windows ? "the windows run" : "no windows in this start");
    if (windows && hooks.runUserInterface)
        hooks.runUserInterface();
    exitTasks(state, services);
    qCDebug(lcApp) << "exit tasks done";
    return 0;
}

} // namespace rz
