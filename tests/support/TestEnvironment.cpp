#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace rz::test {

ScopedHome::ScopedHome()
{
    const std::pair<const char *, QString> folders[] = {
        { "HOME", root() },
        { "XDG_CONFIG_HOME", configHome() },
        { "XDG_DATA_HOME", dataHome() },
        { "XDG_CACHE_HOME", cacheHome() },
        { "XDG_STATE_HOME", stateHome() },
    };
    for (const auto &[name, folder] : folders) {
        // The old value is saved before qputenv replaces it. An unset variable is kept apart from
        // one set to nothing, so the destructor can unset it again.
        m_saved.push_back({ name,
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt });
        QDir().mkpath(folder);
        qputenv(name, folder.toLocal8Bit());
    }
}

ScopedHome::~ScopedHome()
{
    for (const Saved &saved : m_saved) {
        if (saved.value)
            qputenv(saved.name, *saved.value);
        else
            qunsetenv(saved.name);
    }
}

namespace {

constexpr __u32 FileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool setEffectiveFileOverrides(bool on)
{
    // Pid 0 means the calling thread. Version 3 of the interface takes two 32-bit halves, and both
    // capabilities have numbers below 32, so only data[0] changes.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Masking with the permitted set matters because capset refuses an effective capability that
    // is not permitted.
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
    // A file that cannot be opened gives the same empty result as an empty file.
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

namespace {

// Owns the application made for the tests and ends it when the test run ends, inside main(): an
// application left to the destructors that run at exit outlives Qt's own program-wide objects,
// which are gone by then (Qt 6.8's network access crashes so).
class CoreApplicationEnvironment final : public ::testing::Environment
{
public:
    void TearDown() override { m_app.reset(); }

    void create()
    {
        static int argc = 1;
        static char name[] = "test";
        static char *argv[] = { name, nullptr };
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }

private:
    std::unique_ptr<QCoreApplication> m_app;
};

} // namespace

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // The test run owns the environment and tears it down after the last test.
    auto *environment = new CoreApplicationEnvironment;
    ::testing::AddGlobalTestEnvironment(environment);
    environment->create();
}

} // namespace rz::test
