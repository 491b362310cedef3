#pragma once

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rz::test {

// For tests that run the built programs from outside: a virtual X display of their own, a user's
// mouse and keyboard on it, and a PID namespace for the program.

// The path of a tool on PATH; empty when it is not installed.
QString findTool(const QString &name);

// Whether programs can be started in a PID namespace of their own here (unshare --pid works).
// The program ends every scheduler of its user at its exit; in its own namespace it can only see
// the processes of its test.
bool pidNamespaceAvailable();
// Starts program with its arguments in a PID namespace of its own; whatever is left in the
// namespace ends with it, also when the test kills the process.
void startIsolated(QProcess &process, const QString &program, const QStringList &arguments = {});

// Why a test that runs the built program with these tools on a display of its own cannot run here:
// the program not built, a tool not installed, no PID namespace. Empty when it can.
QString desktopTestMissing(const QString &program, const QStringList &tools);

// The settings record of a program past its first day of use whose window shows itself once its
// page is ready (AutoShow), with the default news source: what a desktop test starts the program on.
QByteArray settingsShownOnItsPage();

// Checks the condition every interval until it holds or the time is up; returns the condition.
// For conditions that ask other processes, which no event loop of the test can wait for.
bool pollUntil(const std::function<bool()> &condition, int timeoutMs, int intervalMs = 100);

// An X server of the test's own (Xvfb), on a display number it chose itself.
class VirtualDisplay final
{
public:
    explicit VirtualDisplay(QSize screen = { 800, 600 });
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", empty when the server did not start.
    QString name() const { return m_display; }
    // The environment for a program on this display, through the X server (platform xcb).
    QProcessEnvironment environment() const;

private:
    QProcess m_server;
    QString m_display;
};

// A user's mouse and keyboard on a display, through xdotool.
class Xdotool final
{
public:
    explicit Xdotool(QString display);

    // Mapped top-level windows whose title matches the regular expression, as xdotool names them.
    QStringList visibleWindows(const QString &titlePattern) const;
    QString title(const QString &window) const;
    // The window's place on the screen; nothing when it is gone.
    std::optional<QRect> geometry(const QString &window) const;
    QSize screenSize() const;

    // Moves the pointer there and clicks the left button.
    bool click(QPoint at) const;
    // The left button pressed and released there at once, as a quick tap on a touchpad.
    bool tap(QPoint at) const;
    // The pointer moved there, with or without a button held; the left button pressed or released.
    bool moveTo(QPoint at) const;
    bool press() const;
    bool release() const;
    // Gives the window the keyboard focus.
    bool focus(const QString &window) const;
    // Types the text into the window with the focus. Keep to ASCII: xdotool types other letters
    // through a key that it maps for a moment, and a busy program may read that key after the map
    // has changed back (the map of Xvfb cannot be changed for good to hold them).
    bool type(const QString &text) const;
    // Presses keys, named as xdotool names them ("Return", "End").
    bool key(const QString &keys) const;

private:
    bool run(const QStringList &arguments, QByteArray *output = nullptr) const;

    QString m_display;
};

} // namespace rz::test
