#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rz::test {

ScopedHome::ScopedHome()
    : m_oldHome(qgetenv("HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("HOME"))
    , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    , m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
}

ScopedHome::~ScopedHome()
{
    auto restore = [](const char *name, bool had, const QByteArray &value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    restore("HOME", m_hadHome, m_oldHome);
    restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    restore("XDG_DATA_HOME", m_hadData, m_oldData);
}

namespace {

constexpr __u32 FileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool setEffectiveFileOverrides(bool on)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    if (on)
        data[0].effective |= data[0].permitted & FileOverrides;
    else
        data[0].effective &= ~FileOverrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ScopedPermissionChecks::ScopedPermissionChecks()
    : m_dropped(setEffectiveFileOverrides(false))
{
}

ScopedPermissionChecks::~ScopedPermissionChecks()
{
    if (m_dropped)
        setEffectiveFileOverrides(true);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString binDir()
{
    return qEnvironmentVariable("ROZBUDZIK_BIN_DIR");
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
}

} // namespace rz::test
