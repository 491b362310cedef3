#pragma once

#include <QByteArray>
#include <QString>

namespace rz {

// Paths from the environment and the command line are bytes, and a Linux file name may hold bytes
// that are no UTF-8 (a folder named in an older 8-bit code page). Qt spells every file name in UTF-8
// and turns such bytes into U+FFFD, which names another file; these functions keep the bytes.

// The path that Qt's file classes reach the file named by bytes with: the bytes themselves when
// they are UTF-8. Otherwise the part up to the last name that is no UTF-8 is opened (a descriptor
// kept for the rest of the program's run) and the path leads through /proc/self/fd to it; when that
// part does not exist, the text as Qt reads it, which reaches nothing of the user's. With Create,
// the folders of that part that are missing are made first (the whole path names a folder).
enum class MissingFolders
{
    Leave,
    Create,
};
QString pathFromNative(const QByteArray &bytes, MissingFolders missing = MissingFolders::Leave);

// A command-line argument as a QString that keeps its bytes: bytes that are no UTF-8 are held as
// the code points U+DC80 to U+DCFF (a UTF-8 decoder never gives them), so nativeFromArgument gives
// the bytes back exactly and the options can be read as text.
QString argumentFromNative(const QByteArray &bytes);
QByteArray nativeFromArgument(const QString &argument);

// A path as the user is told it: one leading through /proc/self/fd as the path it stands for.
QString displayPath(const QString &path);

} // namespace rz
