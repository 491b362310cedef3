#include "base/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rz {

RegularFileOpen openRegularFile(const QString &path, QFile &file)
{
    // O_NONBLOCK: opening a pipe without a writer returns at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFileOpen::Missing
            : errno == ENXIO                       ? RegularFileOpen::NotRegular // a socket
            : errno == EACCES || errno == EPERM    ? RegularFileOpen::Denied
                                                   : RegularFileOpen::Failed;
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return RegularFileOpen::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return RegularFileOpen::NotRegular;
    }
    // Reads of a regular file never wait anyway; the flag goes so the file behaves as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return RegularFileOpen::Failed;
    }
    return RegularFileOpen::Opened;
}

QByteArray readBounded(QFile &file, qint64 maxBytes)
{
    const qint64 left = file.isSequential() ? 0 : file.size() - file.pos();
    QByteArray bytes = file.read((left > 0 ? std::min(left, maxBytes) : maxBytes) + 1);
    // More than the size said: the file grew since, and the rest up to the limit is read too.
    if (left > 0 && bytes.size() > left && bytes.size() <= maxBytes)
        bytes += file.read(maxBytes + 1 - bytes.size());
    return bytes;
}

} // namespace rz
