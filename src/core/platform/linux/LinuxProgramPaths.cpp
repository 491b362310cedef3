#include "core/platform/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>

namespace rz {

namespace {

QString xdgFolder(const char *variable, const QString &fallbackUnderHome)
{
    // The XDG base directory rules: an unset, empty or relative value is ignored.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackUnderHome);
}

} // namespace

ProgramPaths ProgramPaths::fromEnvironment()
{
    const QString configHome = xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString dataHome = xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    ProgramPaths paths;
    paths.configFile = configHome + QStringLiteral("/Kalmora/QX/Config");
    paths.serversFile = configHome + QStringLiteral("/Kalmora/QX/Servers");
    paths.autostartFile = configHome + QStringLiteral("/autostart/rozbudzik.desktop");
    paths.programFolder = dataHome + QStringLiteral("/rozbudzik/");
    paths.dataHome = dataHome;
    paths.configHome = configHome;
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    paths.executableFolder = exe.canonicalPath() + QLatin1Char('/');
    paths.executableFile = exe.canonicalFilePath();
    return paths;
}

} // namespace rz
