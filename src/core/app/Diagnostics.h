#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rz {

// The logging rules a run starts with. Quiet: Qt's and the web engine's own messages off, the
// program's warnings on. Verbose: Qt's usual messages and the program's debug messages as well.
// Rules in QT_LOGGING_RULES are applied after these and win.
QString loggingRules(bool verbose);

// Switches to add to QTWEBENGINE_CHROMIUM_FLAGS (given as chromiumFlags): quiet, Chromium's own
// log keeps to fatal errors, unless the flags choose a log level or ask for logging themselves.
QStringList chromiumLogSwitches(bool verbose, const QByteArray &chromiumFlags);

// Why the web engine cannot start for this user, in one line that says what to do, or empty.
// Chromium refuses to run as root with its sandbox; QTWEBENGINE_DISABLE_SANDBOX (the engine looks
// only at whether it is set) or the switch --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS turn it off.
QString webEngineStartProblem(unsigned userId, bool disableSandboxSet, const QByteArray &chromiumFlags);

// The Qt display plugin a start asks for: the value of the argument -platform (or --platform),
// else platformVariable (QT_QPA_PLATFORM); empty for Qt's own choice.
QString requestedPlatform(const QStringList &argumentsAfterProgram, const QByteArray &platformVariable);

// Why no window can open, in one line that says how to start the program, or empty: no graphical
// desktop for the display plugins Qt would try (platforms, as QT_QPA_PLATFORM lists them, or
// empty for Qt's choice of X11 or Wayland). X11 needs DISPLAY (display), Wayland WAYLAND_DISPLAY
// (waylandDisplay); other plugins (offscreen, vnc, eglfs, ...) need neither.
QString displayStartProblem(
    const QString &platforms, const QByteArray &display, const QByteArray &waylandDisplay);

// The line for a desktop that was named but could not be reached (Qt found no display plugin that
// could start), with the display variables that were set.
QString displayConnectionProblem(const QByteArray &display, const QByteArray &waylandDisplay);

// Sets the logging rules and Chromium's log level of this run before the application starts.
// Changes QTWEBENGINE_CHROMIUM_FLAGS, which the web engine reads when it starts.
void applyDiagnostics(bool verbose);

} // namespace rz
