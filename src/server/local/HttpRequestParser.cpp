/*
 * Gathers the bytes of one request until the empty line that ends its head, then takes the head
 * apart in a single pass. feed() collects into m_buffer and settles the state once; parseHead()
 * fills the method, target, version and fields that path(), query() and header() later read. Those
 * values count only after Complete, because parseHead() may stop half way through a malformed
 * head.
 */
#include "server/local/HttpRequestParser.h"

#include <algorithm>

namespace rz::server {

namespace {

bool isTokenChar(char c)
{
    // RFC 9110 tchar.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isTargetChar(char c)
{
    // Compared as unsigned, bytes from 0x80 up are refused whether or not char is signed, like the
    // space, control characters and DEL.
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
}

// Position just past the empty line that ends the head, or -1 while it has not arrived.
qsizetype headEnd(const QByteArray &buffer)
{
    // A line break followed by another, with or without '\r', ends the head. In "GET /
    // HTTP/1.1\r\n\r\n" the first '\n' is at 15, '\r' at 16 and '\n' at 17, so the result is 18.
    for (qsizetype at = buffer.indexOf('\n'); at >= 0; at = buffer.indexOf('\n', at + 1)) {
        qsizetype next = at + 1;
        if (next < buffer.size() && buffer.at(next) == '\r')
            ++next;
        if (next < buffer.size() && buffer.at(next) == '\n')
            return next + 1;
    }
    return -1;
}

} // namespace

HttpRequestParser::State HttpRequestParser::feed(const QByteArray &data)
{
    if (m_state != State::Incomplete)
        return m_state;
    m_buffer += data;
    // Empty lines before the request line are skipped, as HTTP asks of servers.
    qsizetype start = 0;
    while (start < m_buffer.size() && (m_buffer.at(start) == '\r' || m_buffer.at(start) == '\n'))
        ++start;
    const qsizetype end = headEnd(m_buffer.mid(start));
    if (end < 0) {
        // Bounds what is held for a head that never ends.
        if (m_buffer.size() > MaxHeadBytes)
            m_state = State::TooLarge;
        return m_state;
    }
    // end counts from start, so the sum includes the skipped empty lines. Bytes after the head do
    // not count towards the limit.
    if (start + end > MaxHeadBytes)
        m_state = State::TooLarge;
    else
        m_state = parseHead(m_buffer.mid(start, end));
    m_buffer.clear();
    return m_state;
}

HttpRequestParser::State HttpRequestParser::parseHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The empty line that ends the head leaves empty items after the split; kept, they would fail
    // the colon test below.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return State::Malformed;

    // Two spaces in a row give an empty part, hence more than three parts and a refusal.
    const QList<QByteArray> parts = lines.takeFirst().split(' ');
    if (parts.size() != 3)
        return State::Malformed;
    m_method = parts.at(0);
    m_target = parts.at(1);
    m_version = parts.at(2);
    if (!isToken(m_method) || !m_target.startsWith('/')
        || !std::all_of(m_target.begin(), m_target.end(), isTargetChar)
        || (m_version != "HTTP/1.1" && m_version != "HTTP/1.0"))
        return State::Malformed;

    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // A field name without white space, no continuation lines (obsolete line folding is refused).
        if (colon <= 0 || !isToken(line.left(colon)))
            return State::Malformed;
        // Names are stored in lower case for header() to compare exactly. Only the first colon
        // divides, so "Host: localhost:8700" keeps its port.
        m_headers.append({ line.left(colon).toLower(), line.mid(colon + 1).trimmed() });
    }
    return State::Complete;
}

QByteArray HttpRequestParser::path() const
{
    const qsizetype mark = m_target.indexOf('?');
    return mark < 0 ? m_target : m_target.left(mark);
}

QByteArray HttpRequestParser::query() const
{
    const qsizetype mark = m_target.indexOf('?');
    return mark < 0 ? QByteArray() : m_target.mid(mark + 1);
}

QByteArray HttpRequestParser::header(const QByteArray &name) const
{
    const QByteArray key = name.toLower();
    for (const auto &[fieldName, value] : m_headers) {
        if (fieldName == key)
            return value;
    }
    return {};
}

} // namespace rz::server
