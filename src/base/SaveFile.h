#pragma once

#include <QByteArray>
#include <QString>

namespace rz {

// Writes bytes to path atomically: into a file beside it, checked, then renamed over the old one
// only once every byte has been written (a full disk fails the save instead of leaving a cut file).
// A failure leaves the previous file whole. Creates the parent folder when missing. Temporary files
// that killed saves of path left beside it are removed once nobody has written them for ten minutes.
// Returns true on success; otherwise false and, when error is given, the reason in Polish (see
// fileErrorText).
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same for a file the user named (an export): a folder, pipe, socket or device at path, or a
// link to one, is never replaced by a regular file; false with the reason, nothing written.
bool saveUserFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The same for a file named by the bytes of a command line, also where they are no UTF-8 (see
// NativePath.h): a file name that Qt cannot spell is written under a name it can beside it and then
// renamed to the user's name in one step.
bool saveUserFileNative(const QByteArray &nativePath, const QByteArray &bytes, QString *error = nullptr);

// Why a file cannot be written at path, told before trying, in the program's words: its folder is
// read-only, or the file itself is. Empty when neither is known to stop a write (a missing folder is
// created by the save).
QString unwritableReason(const QString &path);

// The reason of a failed file operation for the user: Qt's text of a full disk, a missing
// permission, a read-only disk and the like in Polish, any other text as it is.
QString fileErrorText(const QString &systemText);

// Copies the regular file source over target the same way, in chunks: a failed copy leaves the old
// target whole and no half-written file. Stale temporary files of target go as above.
bool copyFileAtomically(const QString &source, const QString &target);

// Renames source to target in one step, replacing a file at target; both must lie on one file
// system. False when nothing was moved.
bool moveFile(const QString &source, const QString &target);

} // namespace rz
