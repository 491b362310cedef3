/*
 * Implements the test client directly on blocking POSIX sockets, with small helpers that pick the
 * status, body or a field out of a raw answer. Received bytes gather in m_buffer, from which
 * answer() cuts one complete answer at a time.
 */
#include "HttpTestClient.h"

#include <QList>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::test {

Client::Client(quint16 port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connection is only recorded here, for connected() to report.
    m_connected = ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    const timeval limit { 5, 0 };
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

Client::~Client()
{
    ::close(m_fd);
}

bool Client::send(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
        // connection an error return instead of a SIGPIPE, which would end the test process.
        const ssize_t sent = ::send(m_fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        at += sent;
    }
    return true;
}

QByteArray Client::answer(bool head)
{
    qsizetype end = -1;
    while ((end = m_buffer.indexOf("\r\n\r\n")) < 0) {
        if (!readMore())
            return {};
    }
    // A missing Content-Length converts to 0, so such an answer ends with its head.
    const qsizetype length = head ? 0 : headerOf(m_buffer.left(end + 4), "Content-Length").toLongLong();
    while (m_buffer.size() < end + 4 + length) {
        if (!readMore())
            return {};
    }
    const QByteArray whole = m_buffer.left(end + 4 + length);
    // Bytes beyond this answer stay for the next call on the same connection.
    m_buffer.remove(0, whole.size());
    return whole;
}

QByteArray Client::get(const QByteArray &target, const QByteArray &host, const QByteArray &method)
{
    if (!send(method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n"))
        return {};
    return answer(method == "HEAD");
}

bool Client::closedByServer()
{
    char byte;
    for (;;) {
        // Bytes still arriving are thrown away until the end shows. A read timeout also gives -1,
        // but not ECONNRESET, so it returns false.
        const ssize_t got = ::recv(m_fd, &byte, 1, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
        if (got < 0)
            return false;
    }
}

bool Client::readMore()
{
    char chunk[65536];
    const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (got <= 0)
        return false;
    m_buffer.append(chunk, got);
    return true;
}

int statusOf(const QByteArray &answer)
{
    // In "HTTP/1.1 200 OK" the code starts at index 9. An empty answer gives 0, which matches no
    // real status.
    return answer.startsWith("HTTP/1.") ? answer.mid(9, 3).toInt() : 0;
}

QByteArray bodyOf(const QByteArray &answer)
{
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

QByteArray headerOf(const QByteArray &answer, const QByteArray &name)
{
    for (const QByteArray &line : answer.left(answer.indexOf("\r\n\r\n")).split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

} // namespace rz::test
