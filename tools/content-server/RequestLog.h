#pragma once

#include <QFile>
#include <QString>

namespace rz::server {

// Writes one line per request, flushed at once, to a file or to standard output, so a test can
// follow in which order the roots were asked. A line the file does not take is said on standard
// error, the first time only; the server goes on serving.
class RequestLog final
{
public:
    RequestLog() = default;
    Q_DISABLE_COPY_MOVE(RequestLog)

    // Appends to the file from now on; false when it cannot be opened.
    bool openFile(const QString &path);
    void write(const QString &line);

private:
    QFile m_file;
    bool m_writeFailed = false;
};

// One line on standard output, flushed at once.
void printLine(const QString &line);

} // namespace rz::server
