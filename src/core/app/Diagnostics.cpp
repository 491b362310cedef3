/*
 * Decides how much Qt and the web engine log, and words the Polish messages for a graphical start
 * that cannot work. The deciding functions take the environment's values as arguments and return
 * rules, switches or text, so they can be called without touching the process; only
 * applyDiagnostics reads and changes the environment. It has to run before the web engine starts,
 * because the engine reads its Chromium flags then.
 */
#include "core/app/Diagnostics.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace rz {

namespace {

// Compares whole words, with or without a value: "--log-level" is found in "--log-level=0" but not
// in "--log-level-x".
bool hasSwitch(const QByteArray &flags, const QByteArray &name)
{
    for (const QByteArray &word : flags.split(' ')) {
        if (word == name || word.startsWith(name + '='))
            return true;
    }
    return false;
}

} // namespace

// Qt lets a later matching rule win, so the quiet set's last line brings the program's own
// warnings back after "*.warning=false".
QString loggingRules(bool verbose)
{
    // The web engine's start-up report is an info message up to Qt 6.7 and a debug message from 6.8.
    if (verbose)
        return QStringLiteral("rozbudzik.*=true\n"
                              "qt.webenginecontext=true");
    // Qt's warnings are for developers too ("XDG_RUNTIME_DIR not set", the engine's start-up
    // report); critical messages still come through.
    return QStringLiteral("*.debug=false\n"
                          "*.info=false\n"
                          "*.warning=false\n"
                          "rozbudzik.*.warning=true");
}

QStringList chromiumLogSwitches(bool verbose, const QByteArray &chromiumFlags)
{
    // Either logging switch already among the flags keeps the user's choice: nothing is added
    // beside it.
    if (verbose || hasSwitch(chromiumFlags, "--log-level") || hasSwitch(chromiumFlags, "--enable-logging"))
        return {};
    return { QStringLiteral("--log-level=3") };
}

QString webEngineStartProblem(unsigned userId, bool disableSandboxSet, const QByteArray &chromiumFlags)
{
    // Chromium refuses to run as root (user id 0) with its sandbox on; either way of turning the
    // sandbox off lifts the objection.
    if (userId != 0 || disableSandboxSet || hasSwitch(chromiumFlags, "--no-sandbox"))
        return {};
    return QStringLiteral("rozbudzik: przeglądarka wbudowana w program nie działa z uprawnieniami "
                          "administratora (root); uruchom program jako zwykły użytkownik albo ustaw "
                          "QTWEBENGINE_DISABLE_SANDBOX=1");
}

QString requestedPlatform(const QStringList &argumentsAfterProgram, const QByteArray &platformVariable)
{
    // The bound leaves out a last argument, so a trailing "-platform" without a value falls
    // through to the variable.
    for (qsizetype i = 0; i + 1 < argumentsAfterProgram.size(); ++i) {
        const QString &argument = argumentsAfterProgram.at(i);
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            return argumentsAfterProgram.at(i + 1);
    }
    return QString::fromLocal8Bit(platformVariable);
}

QString displayStartProblem(
    const QString &platforms, const QByteArray &display, const QByteArray &waylandDisplay)
{
    QStringList names = platforms.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty())
        names = { QStringLiteral("xcb"), QStringLiteral("wayland") };
    bool x11 = false;
    bool wayland = false;
    // One usable entry is enough. With "xcb;offscreen" and no display set, xcb only sets x11, then
    // offscreen ends the check without a problem, since neither variable decides whether it can
    // start.
    for (const QString &entry : std::as_const(names)) {
        // A plugin's options follow its name after a colon ("wayland:option").
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb"))
            x11 = true;
        else if (name.startsWith(QLatin1String("wayland")))
            wayland = true;
        else
            return {};
        if ((x11 && !display.isEmpty()) || (wayland && !waylandDisplay.isEmpty()))
            return {};
    }
    // Here at least one of x11 and wayland is true, and the variable of each one named is empty,
    // so the list is never empty.
    QStringList unset;
    if (x11)
        unset << QStringLiteral("DISPLAY");
    if (wayland)
        unset << QStringLiteral("WAYLAND_DISPLAY");
    return QStringLiteral("rozbudzik: nie znaleziono pulpitu graficznego (%1 %2); uruchom program w sesji "
                          "graficznej albo wskaż jej ekran, np. %3 rozbudzik")
        .arg(unset.size() == 1 ? QStringLiteral("nie jest ustawiona zmienna")
                               : QStringLiteral("nie są ustawione zmienne"),
            unset.join(" ani "_L1),
            x11 ? QStringLiteral("DISPLAY=:0") : QStringLiteral("WAYLAND_DISPLAY=wayland-0"));
}

QString displayConnectionProblem(const QByteArray &display, const QByteArray &waylandDisplay)
{
    QStringList named;
    if (!display.isEmpty())
        named << QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(display);
    if (!waylandDisplay.isEmpty())
        named << QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(waylandDisplay);
    const QString where = named.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(named.join(", "_L1));
    return QStringLiteral("rozbudzik: nie udało się połączyć z pulpitem graficznym%1; uruchom program w "
                          "sesji graficznej albo wskaż w zmiennej DISPLAY lub WAYLAND_DISPLAY ekran, który "
                          "działa")
        .arg(where);
}

void applyDiagnostics(bool verbose)
{
    QLoggingCategory::setFilterRules(loggingRules(verbose));
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QStringList extra = chromiumLogSwitches(verbose, flags);
    // The user's flags stay in front; trimming drops the leading space left when there were none.
    if (!extra.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + extra.join(u' ').toUtf8()).trimmed());
}

} // namespace rz
