#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace rz {

enum class RegularFileOpen
{
    Opened,
    Missing, // nothing at the path (or a missing folder on the way)
    NotRegular, // a folder, pipe, socket or device in the file's place
    Denied, // no permission to read it (or to pass a folder on the way)
    Failed, // a regular file that cannot be opened, or any other error
};

// Opens path read-only when it is a regular file (or a link to one), never blocking: the path is
// opened without waiting and the type is taken from the opened descriptor, so nothing swapped in
// between a check and the open can make a read wait on a pipe. On Opened, file reads the file and
// closes it when closed or destroyed; otherwise file is left closed.
RegularFileOpen openRegularFile(const QString &path, QFile &file);

// Reads the rest of an open file, but at most maxBytes + 1 bytes, so that more than maxBytes says
// the file is over its limit. The buffer is as large as the file says it holds, not the limit:
// QIODevice::read(n) reserves n bytes whatever the file holds. A device without a size (a pipe, a
// file of /proc) is read up to the limit.
QByteArray readBounded(QFile &file, qint64 maxBytes);

} // namespace rz
