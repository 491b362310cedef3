#include "core/app/Diagnostics.h"

#include <QLoggingCategory>

namespace rz {


namespace {

bool hasSwitch(const QByteArray &flags, const QByteArray &name)
{
    for (const QByteArray &word : flags.split(' ')) {
        if (word == name || word.startsWith(name + '='))
            return true;
    }
    return false;
}

} // namespace

QString loggingRules(bool verbose)
{
    if (verbose)
        return QStringLiteral("rozbudzik.*=true");
    // Qt's warnings are for developers too ("XDG_RUNTIME_DIR not set", the engine's start-up
    // report); critical messages still come through.
    return QStringLiteral("*.debug=false\n"
                          "*.info=false\n"
                          "*.warning=false\n"
                          "rozbudzik.*.warning=true");
}

QStringList chromiumLogSwitches(bool verbose, const QByteArray &chromiumFlags)
{
    if (verbose || hasSwitch(chromiumFlags, "--log-level") || hasSwitch(chromiumFlags, "--enable-logging"))
        return {};
    return { QStringLiteral("--log-level=3") };
}

QString webEngineStartProblem(unsigned userId, bool disableSandboxSet, const QByteArray &chromiumFlags)
{
    if (userId != 0 || disableSandboxSet || hasSwitch(chromiumFlags, "--no-sandbox"))
        return {};
    return QStringLiteral("rozbudzik: przeglądarka wbudowana w program nie działa z uprawnieniami "
                          "administratora (root); uruchom program jako zwykły użytkownik albo ustaw "
                          "QTWEBENGINE_DISABLE_SANDBOX=1");
}

void applyDiagnostics(bool verbose)
{
    QLoggingCategory::setFilterRules(loggingRules(verbose));
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QStringList extra = chromiumLogSwitches(verbose, flags);
    if (!extra.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + extra.join(u' ').toUtf8()).trimmed());
}

} // namespace rz
