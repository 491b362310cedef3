#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace rz::test {

// Points HOME and the XDG folders (config, data, cache, state) at a fresh temporary folder for the
// lifetime of the object, so no test touches the real home folder. Restores the previous values after.
class ScopedHome final
{
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;

    QString root() const { return m_dir.path(); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString cacheHome() const { return m_dir.path() + QStringLiteral("/cache"); }
    QString stateHome() const { return m_dir.path() + QStringLiteral("/state"); }

private:
    // A variable as it was before: its value, or none when it was not set.
    struct Saved
    {
        const char *name;
        std::optional<QByteArray> value;
    };

    QTemporaryDir m_dir;
    std::vector<Saved> m_saved;
};

// Makes this thread's file access honour file permissions as an ordinary user's does, also when
// the tests run as root: drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the thread's effective
// capabilities for the lifetime of the object (they stay permitted and come back after). Without
// them root gets EACCES from a file of mode 0000 as anyone else does.
class ScopedPermissionChecks final
{
public:
    ScopedPermissionChecks();
    ~ScopedPermissionChecks();
    ScopedPermissionChecks(const ScopedPermissionChecks &) = delete;
    ScopedPermissionChecks &operator=(const ScopedPermissionChecks &) = delete;

private:
    bool m_dropped = false;
};

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Folder of the built executables (build/bin), as set by CTest; empty when unknown.
QString binDir();

// Creates the QCoreApplication that QProcess and the sockets need, once, for tests that have none.
void ensureCoreApplication();

} // namespace rz::test
