#pragma once

#include <QByteArray>
#include <QString>

namespace rz {

// Writes bytes to path atomically: into a file beside it, checked, then renamed over the old one.
// A failure leaves the previous file whole. Creates the parent folder when missing. Temporary files
// that killed saves of path left beside it are removed once nobody has written them for ten minutes.
// Returns true on success; otherwise false and, when error is given, the reason.
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Copies the regular file source over target the same way, in chunks: a failed copy leaves the old
// target whole and no half-written file. Stale temporary files of target go as above.
bool copyFileAtomically(const QString &source, const QString &target);

// Renames source to target in one step, replacing a file at target; both must lie on one file
// system. False when nothing was moved.
bool moveFile(const QString &source, const QString &target);

} // namespace rz
