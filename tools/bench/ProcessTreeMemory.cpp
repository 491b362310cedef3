/*
 * Finds a process's descendants by scanning /proc once for parent links and then walking down from
 * the given process, reading memory and kind on the way. Processes may end between these steps, so
 * a file that cannot be opened yields zeros, an empty kind or -1 and the walk goes on. The totals
 * are sums over that walk; the statistics at the end work on any list of figures.
 */
#include "ProcessTreeMemory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>

namespace rz::bench {

namespace {

// nameLength includes the colon: "Pss:   1234 kB" with 4 leaves "1234 kB", of which the first word
// gives 1234. Text that is no number gives 0.
qint64 kibField(const QByteArray &line, qsizetype nameLength)
{
    return line.mid(nameLength).trimmed().split(' ').value(0).toLongLong();
}

TreeMemory memoryOf(qint64 pid)
{
    TreeMemory memory;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The colon belongs to the prefix, as it keeps longer names such as "Pss_Anon:" from
        // overwriting the figure.
        if (line.startsWith("Pss:"))
            memory.pssKiB = kibField(line, 4);
        else if (line.startsWith("Rss:"))
            memory.rssKiB = kibField(line, 4);
        else if (line.startsWith("Private_Clean:"))
            memory.privateKiB += kibField(line, 14);
        else if (line.startsWith("Private_Dirty:"))
            memory.privateKiB += kibField(line, 14);
    }
    return memory;
}

qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // "PID (NAME) STATE PPID ...": the name may hold blanks and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    // Skips the parenthesis and the blank, so "7 (a) b) S 42" leaves "S 42" and field 1 is the
    // parent, 42.
    return close < 0 ? -1 : stat.mid(close + 2).split(' ').value(1).toLongLong();
}

// Interpolates between the two nearest ranks; needs a sorted list with at least one value. For 10,
// 20, 40, 80 and p = 0.25 the rank is 0.75, giving 10 + 0.75 * 10 = 17.5.
double quantile(const QList<double> &sorted, double p)
{
    const double at = p * double(sorted.size() - 1);
    const auto low = qsizetype(at);
    const double high = sorted.value(std::min(low + 1, sorted.size() - 1));
    return sorted[low] + (at - double(low)) * (high - sorted[low]);
}

// "--type=renderer" for WebEngine's helper processes, else the executable's name.
QString kindOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The kernel separates the arguments with null bytes, not blanks.
    const QList<QByteArray> arguments = file.readAll().split('\0');
    for (const QByteArray &argument : arguments) {
        if (argument.startsWith("--type="))
            return QString::fromLocal8Bit(argument.mid(7));
    }
    return QString::fromLocal8Bit(arguments.value(0).split('/').last());
}

} // namespace

QList<ProcessMemory> processTreeMemoryByProcess(qint64 pid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        // Skips entries such as "sys". A process that has just ended lands under -1, where the
        // walk does not look.
        if (number)
            children[parentOf(id)] << id;
    }
    QList<ProcessMemory> out;
    QList<qint64> pending { pid };
    while (!pending.isEmpty()) {
        const qint64 id = pending.takeFirst();
        const TreeMemory one = memoryOf(id);
        // Leaves out processes without resident memory, such as ended ones, but still follows the
        // children found in the scan.
        if (one.rssKiB > 0)
            out.append({ id, kindOf(id), one });
        pending += children.value(id);
    }
    return out;
}

TreeMemory processTreeMemory(qint64 pid)
{
    TreeMemory total;
    for (const ProcessMemory &one : processTreeMemoryByProcess(pid)) {
        total.pssKiB += one.memory.pssKiB;
        total.rssKiB += one.memory.rssKiB;
        total.privateKiB += one.memory.privateKiB;
        ++total.processes;
    }
    return total;
}

Spread spreadOf(QList<double> values)
{
    // quantile and first() both need at least one value, so an empty list gives zeros.
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return { quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75), values.first(),
        values.last() };
}

} // namespace rz::bench
