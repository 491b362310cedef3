#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace rz::bench {

// Memory of a process tree, in KiB, summed from /proc/PID/smaps_rollup of each process: PSS (shared
// pages split between all processes that map them, so it moves with other programs on the
// machine that share the same libraries), RSS (shared pages counted whole) and private memory
// (Private_Clean + Private_Dirty: pages only this process maps).
struct TreeMemory
{
    qint64 pssKiB = 0;
    qint64 rssKiB = 0;
    qint64 privateKiB = 0;
    int processes = 0;
};

// A process and all its descendants; zeros for a process that is gone.
TreeMemory processTreeMemory(qint64 pid);

// The same, process by process: its id, its kind (the WebEngine process type, e.g. "renderer",
// or the program's name) and its memory.
struct ProcessMemory
{
    qint64 pid = 0;
    QString kind;
    TreeMemory memory;
};
QList<ProcessMemory> processTreeMemoryByProcess(qint64 pid);

// Median, quartiles and extremes of a list of figures, for reports of repeated measurements.
struct Spread
{
    double median = 0, lowQuartile = 0, highQuartile = 0, min = 0, max = 0;
};
Spread spreadOf(QList<double> values);

} // namespace rz::bench
