#pragma once

#include <QtGlobal>

namespace rz::bench {

// Proportional set size (PSS) of a process and all its descendants, in KiB, summed from
// /proc/PID/smaps_rollup; 0 for a process that is gone.
qint64 processTreePssKiB(qint64 pid);

} // namespace rz::bench
