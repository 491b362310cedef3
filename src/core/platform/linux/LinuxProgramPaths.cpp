#include "base/NativePath.h"
#include "core/platform/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rz {

namespace {

// The folder the variable names, taken as the bytes it holds (Qt's own readers of the environment
// turn bytes that are no UTF-8 into U+FFFD, which names another folder).
QString xdgFolder(const char *variable, const QByteArray &fallbackUnderHome)
{
    // The XDG base directory rules: an unset, empty or relative value is ignored.
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return QDir::cleanPath(pathFromNative(value, MissingFolders::Create));
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QFile::decodeName(fallbackUnderHome));
    return QDir::cleanPath(pathFromNative(home + '/' + fallbackUnderHome, MissingFolders::Create));
}

} // namespace

ProgramPaths ProgramPaths::fromEnvironment()
{
    const QString configHome = xdgFolder("XDG_CONFIG_HOME", ".config");
    const QString dataHome = xdgFolder("XDG_DATA_HOME", ".local/share");
    ProgramPaths paths;
    paths.configFile = configHome + QStringLiteral("/Kalmora/QX/Config");
    paths.serversFile = configHome + QStringLiteral("/Kalmora/QX/Servers");
    paths.newsListFile = configHome + QStringLiteral("/rozbudzik/news.opml");
    paths.cacheFolder = xdgFolder("XDG_CACHE_HOME", ".cache") + QStringLiteral("/rozbudzik");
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
