#include "core/platform/linux/LinuxMachineFacts.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <fcntl.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace rz {

namespace {

// Major (which 0) or minor (which 1) number of the running kernel's release, 0 when unknown.
int kernelVersionPart(int which)
{
    utsname name {};
    if (::uname(&name) != 0)
        return 0;
    // "6.12.3-amd64" splits into "6", "12" and "3-amd64", so part 1 gives 12.
    const QList<QByteArray> parts = QByteArray(name.release).split('.');
    if (parts.size() <= which)
        return 0;
    // The minor part may carry a suffix ("15-amd64"); take its leading digits.
    QByteArray digits;
    for (char c : parts[which]) {
        if (c < '0' || c > '9')
            break;
        digits += c;
    }
    // Without leading digits the array is empty, and toInt() makes that 0.
    return digits.toInt();
}

} // namespace

LinuxMachineFacts::LinuxMachineFacts(QString machineIdPath)
    : m_machineIdPath(std::move(machineIdPath))
{
}

QByteArray LinuxMachineFacts::productId() const
{
    QFile file(m_machineIdPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops the line break at the file's end; the limit bounds what is read whatever the
    // path names.
    return file.read(256).trimmed();
}

QString LinuxMachineFacts::hostName() const
{
    return QSysInfo::machineHostName();
}

qint64 LinuxMachineFacts::systemVolumeSize() const
{
    // HOME as its bytes: a name that is no UTF-8, as Qt spells it, names no folder at all. Such a
    // folder is reached through a descriptor held for the look-up only.
    const QByteArray home = qgetenv("HOME");
    const int fd = home.startsWith('/') && QFile::encodeName(QFile::decodeName(home)) != home
        ? ::open(home.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
        : -1;
    const QStorageInfo storage(fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : QDir::homePath());
    if (fd >= 0)
        ::close(fd);
    if (!storage.isValid())
        return -1;
    return storage.bytesTotal();
}

QString LinuxMachineFacts::userName() const
{
    // The user database comes first because USER is only an environment variable, which may be
    // unset or changed.
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

int LinuxMachineFacts::versionMajor() const
{
    return kernelVersionPart(0);
}

int LinuxMachineFacts::versionMinor() const
{
    return kernelVersionPart(1);
}

} // namespace rz
