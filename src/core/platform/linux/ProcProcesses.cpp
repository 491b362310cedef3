/*
 * Ends processes by name, by walking the numbered folders of /proc and sending SIGTERM, and starts
 * programs that run on independently of this one. A process is matched by the file name of its
 * executable, not by its command line.
 */
#include "core/platform/linux/ProcProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace rz {

namespace {

// File name of a process's executable; empty when it cannot be read. A replaced or deleted
// executable is reported by the kernel with " (deleted)" after its path.
QString executableName(const QString &pidDir)
{
    QString target = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    if (target.isEmpty())
        return {};
    static const QString deleted = QStringLiteral(" (deleted)");
    // "/opt/a/prog (deleted)" gives "prog", so a process still running from a replaced file is
    // found too.
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(target).fileName();
}

} // namespace

bool ProcProcesses::terminateByName(const QString &name)
{
    const uid_t me = getuid();
    const pid_t self = getpid();
    bool lastResult = false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        // Skips entries such as "sys" and this process itself, which may bear the name it looks
        // for.
        if (!numeric || pid <= 0 || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        struct stat st
        {
        };
        // A process that ended after the listing was taken fails here and is passed over.
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me)
            continue;
        if (executableName(dir).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Every match gets the signal, but the result is that of the last one.
        lastResult = ::kill(pid, SIGTERM) == 0;
    }
    return lastResult;
}

bool ProcProcesses::startDetached(const QString &program, const QStringList &arguments)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace rz
