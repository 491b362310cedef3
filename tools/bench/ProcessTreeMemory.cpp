#include "ProcessTreeMemory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

namespace rz::bench {

namespace {

qint64 pssKiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // "PID (NAME) STATE PPID ...": the name may hold blanks and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? -1 : stat.mid(close + 2).split(' ').value(1).toLongLong();
}

} // namespace

qint64 processTreePssKiB(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (number)
            children[parentOf(id)] << id;
    }
    qint64 total = 0;
    QList<qint64> pending { pid };
    while (!pending.isEmpty()) {
        const qint64 id = pending.takeLast();
        total += pssKiB(id);
        pending += children.value(id);
    }
    return total;
}

} // namespace rz::bench
