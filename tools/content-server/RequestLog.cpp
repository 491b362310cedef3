/*
 * Writes each log line straight to the opened file, or to standard output while no file is open.
 */
#include "RequestLog.h"

#include <cstdio>

namespace rz::server {

bool RequestLog::openFile(const QString &path)
{
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void RequestLog::write(const QString &line)
{
    if (!m_file.isOpen()) {
        printLine(line);
        return;
    }
    const QByteArray bytes = (line + u'\n').toUtf8();
    // Later lines are still tried after a failure; the flag only silences repeated messages.
    if (m_file.write(bytes) == bytes.size() || m_writeFailed)
        return;
    m_writeFailed = true;
    std::fprintf(stderr, "content-server: cannot write the log file %s: %s\n", qPrintable(m_file.fileName()),
        qPrintable(m_file.errorString()));
}

void printLine(const QString &line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Standard output is usually block-buffered into a pipe, where a reader would otherwise wait
    // for the line.
    std::fflush(stdout);
}

} // namespace rz::server
