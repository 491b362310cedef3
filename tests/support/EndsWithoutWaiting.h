#pragma once

// For tests of readers that must not wait on a pipe (or any other file that blocks) in a file's
// place: runs work and tells whether it ended by itself. When it has not after a while, a writer
// is opened on the pipe at path and closed again, which ends a read waiting there, so the test
// goes on to report the fault instead of hanging.
#include <QFile>
#include <QString>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <unistd.h>

namespace rz::test {

inline bool endsWithoutWaiting(const std::function<void()> &work, const QString &path)
{
    auto running = std::async(std::launch::async, work);
    const bool ended = running.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!ended) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    running.get();
    return ended;
}

} // namespace rz::test
