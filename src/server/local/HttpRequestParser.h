#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace rz::server {

// Reads one HTTP/1.x request head (request line and header fields up to the empty line) from data that
// may arrive in pieces of any size. The body of a request, if any, is not read: the server answers
// every request with "Connection: close".
class HttpRequestParser final
{
public:
    enum class State
    {
        Incomplete,
        Complete,
        Malformed,
        TooLarge
    };

    // The request head may not exceed this many bytes, empty lines before it included.
    static constexpr qsizetype MaxHeadBytes = 16 * 1024;

    // Adds received bytes; once the state is no longer Incomplete, further bytes are ignored.
    State feed(const QByteArray &data);
    State state() const { return m_state; }

    const QByteArray &method() const { return m_method; }
    // The request target as sent, for instance "/dir/?p=info&ni=1".
    const QByteArray &target() const { return m_target; }
    const QByteArray &version() const { return m_version; }
    QByteArray path() const;
    QByteArray query() const;
    // The value of the first header field of that name (compared without letter case), or empty.
    QByteArray header(const QByteArray &name) const;

private:
    State parseHead(const QByteArray &head);

    QByteArray m_buffer;
    State m_state = State::Incomplete;
    QByteArray m_method;
    QByteArray m_target;
    QByteArray m_version;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace rz::server
