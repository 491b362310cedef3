/*
 * Reads an HTTP reply in pieces of any size and picks the news sources out of its body. feed()
 * counts the bytes against the limit and hands them to consume(), which moves from phase to phase:
 * status line, headers, then a body framed by length, by chunks or by the connection's close. Body
 * bytes go to scanBody(), which finds the items whatever the framing, so a tag may lie across two
 * chunks. Once the state leaves Reading, further input is ignored. The caller reports the
 * connection's close through finish().
 */
#include "core/content/NewsReplyParser.h"

#include <algorithm>
#include <utility>

namespace rz {

namespace {

constexpr QByteArrayView ItemOpen = "<news>";
constexpr QByteArrayView ItemClose = "</news>";

bool isHexNumber(const QByteArray &text)
{
    // Checked apart from the conversion, which would also accept a sign or a "0x" prefix.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool isDecimalNumber(const QByteArray &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

NewsReplyParser::NewsReplyParser()
    : m_latin2("ISO-8859-2")
{
}

QList<TNewsInfo> NewsReplyParser::feed(QByteArrayView bytes)
{
    QList<TNewsInfo> found;
    if (m_state != State::Reading)
        return found;
    // The status line, headers and chunk framing count toward the limit as well as the body.
    const qsizetype room = MaxReplyBytes - m_received;
    const QByteArrayView taken = bytes.first(std::min(room, bytes.size()));
    m_received += taken.size();
    consume(taken, found);
    // A reply that completes exactly at the limit is not too large. Sources found before the cut
    // are still returned.
    if (m_state == State::Reading && bytes.size() > room)
        m_state = State::TooLarge;
    return found;
}

void NewsReplyParser::finish()
{
    // Only a body without length or chunks may end with the connection; a close in any other phase
    // means the reply was cut short.
    if (m_state == State::Reading)
        m_state = m_phase == Phase::UnframedBody ? State::Complete : State::Failed;
    m_text.clear();
}

void NewsReplyParser::consume(QByteArrayView bytes, QList<TNewsInfo> &found)
{
    // Each turn uses up at least one byte, since the counted body phases are entered only with
    // m_remaining above zero.
    while (m_state == State::Reading && !bytes.isEmpty()) {
        switch (m_phase) {
        case Phase::StatusLine:
            if (const auto line = takeLine(bytes))
                statusLine(*line);
            break;
        case Phase::Header:
            if (const auto line = takeLine(bytes))
                headerLine(*line);
            break;
        case Phase::LengthBody:
        case Phase::ChunkData: {
            // Takes no more than the current body or chunk holds; the rest of the piece is left
            // for the next phase.
            const qsizetype count = qsizetype(std::min<qint64>(m_remaining, bytes.size()));
            scanBody(bytes.first(count), found);
            bytes = bytes.sliced(count);
            m_remaining -= count;
            if (m_remaining == 0) {
                if (m_phase == Phase::LengthBody)
                    m_state = State::Complete;
                else
                    m_phase = Phase::ChunkDataEnd;
            }
            break;
        }
        case Phase::ChunkSize:
            if (const auto line = takeLine(bytes))
                chunkSizeLine(*line);
            break;
        case Phase::ChunkDataEnd:
            if (const auto line = takeLine(bytes)) {
                // The line break closing a chunk's data reads as an empty line; anything else
                // means the chunk size was wrong.
                if (line->isEmpty())
                    m_phase = Phase::ChunkSize;
                else
                    fail();
            }
            break;
        case Phase::Trailer:
            // Trailer fields are skipped up to the empty line that ends the reply.
            if (const auto line = takeLine(bytes); line && line->isEmpty())
                m_state = State::Complete;
            break;
        case Phase::UnframedBody:
            scanBody(bytes, found);
            bytes = {};
            break;
        }
    }
}

std::optional<QByteArray> NewsReplyParser::takeLine(QByteArrayView &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0) {
        // An unfinished line waits in m_line: "HTTP/1.1 2" followed by "00 OK\r\n" yields
        // "HTTP/1.1 200 OK".
        m_line += bytes;
        bytes = {};
        return std::nullopt;
    }
    m_line += bytes.first(end);
    bytes = bytes.sliced(end + 1);
    QByteArray line = std::exchange(m_line, QByteArray());
    // Removed after joining, because the carriage return may have come in an earlier piece. A line
    // ended by a bare line feed passes too.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void NewsReplyParser::statusLine(const QByteArray &line)
{
    // "HTTP/1.1 200 OK"
    const QList<QByteArray> parts = line.split(' ');
    if (!line.startsWith("HTTP/") || parts.size() < 2 || parts.at(1).size() != 3
        || !isDecimalNumber(parts.at(1)) || parts.at(1).toInt() < 100) {
        fail();
        return;
    }
    m_status = parts.at(1).toInt();
    // Reset for each status line, so the headers of an interim answer do not frame the real one.
    m_contentLength = -1;
    m_chunked = false;
    m_phase = Phase::Header;
}

void NewsReplyParser::headerLine(const QByteArray &line)
{
    if (line.isEmpty()) {
        endOfHead();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A line without a name before a colon is skipped and does not fail the reply.
    if (colon <= 0)
        return;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        // Repeated lengths must agree: 10 and 10 pass, 10 and 12 fail. A number too big for qint64
        // fails through ok.
        if (!isDecimalNumber(value) || !ok || (m_contentLength >= 0 && m_contentLength != length)) {
            fail();
            return;
        }
        m_contentLength = length;
    } else if (name == "transfer-encoding") {
        // The codings are applied in order; the body is chunked when chunked comes last.
        m_chunked = value.split(',').constLast().trimmed().toLower() == "chunked";
    }
}

void NewsReplyParser::endOfHead()
{
    if (m_status >= 100 && m_status < 200 && m_status != 101) {
        // An interim answer; the real one follows.
        m_phase = Phase::StatusLine;
        return;
    }
    // Redirects fail here too; they are not followed. So does 101, which the interim test leaves
    // out.
    if (m_status < 200 || m_status > 299) {
        fail();
        return;
    }
    if (m_status == 204 || m_contentLength == 0) {
        m_state = State::Complete;
    } else if (m_chunked) {
        m_phase = Phase::ChunkSize;
    } else if (m_contentLength > 0) {
        // Reached only when the body is not chunked, so chunk framing goes before a positive
        // length.
        m_remaining = m_contentLength;
        m_phase = Phase::LengthBody;
    } else {
        m_phase = Phase::UnframedBody;
    }
}

void NewsReplyParser::chunkSizeLine(const QByteArray &line)
{
    // "SIZE[;extension]" in hexadecimal; a size past what may be read is as good as malformed.
    const qsizetype extension = line.indexOf(';');
    const QByteArray size = (extension < 0 ? line : line.left(extension)).trimmed();
    // Twelve hexadecimal digits are 48 bits, so the conversion below cannot overflow. "1A;x" gives
    // 26.
    if (!isHexNumber(size) || size.size() > 12) {
        fail();
        return;
    }
    m_remaining = size.toLongLong(nullptr, 16);
    m_phase = m_remaining == 0 ? Phase::Trailer : Phase::ChunkData;
}

void NewsReplyParser::scanBody(QByteArrayView bytes, QList<TNewsInfo> &found)
{
    // m_text still holds the unsettled tail of earlier pieces, either a possible start of a tag or
    // an open item's content.
    m_text += bytes;
    // Everything before done is dealt with; m_searchFrom never goes back before it.
    qsizetype done = 0;
    for (;;) {
        if (!m_insideItem) {
            const qsizetype open = m_text.indexOf(ItemOpen, m_searchFrom);
            // Keeps five bytes, one less than the tag: of "abc<new" the part "c<new" stays, and a
            // following "s>" completes it.
            if (open < 0) {
                // Only the last bytes may still become an opening tag.
                done = std::max(done, m_text.size() - (ItemOpen.size() - 1));
                m_searchFrom = done;
                break;
            }
            done = open + ItemOpen.size();
            m_searchFrom = done;
            m_insideItem = true;
        }
        // The item's content starts at done. When the item was opened in an earlier call that is
        // 0, as everything up to its opening tag has been removed.
        const qsizetype close = m_text.indexOf(ItemClose, m_searchFrom);
        if (close < 0) {
            // The content stays in the buffer, but the next search starts only six bytes before
            // its end, so a long item is not searched from its start each time.
            m_searchFrom = std::max(done, m_text.size() - (ItemClose.size() - 1));
            break;
        }
        addItem(QByteArrayView(m_text).sliced(done, close - done), found);
        done = close + ItemClose.size();
        m_searchFrom = done;
        m_insideItem = false;
    }
    // Done after the loop, since addItem() gets a view into m_text. m_searchFrom moves along to
    // keep pointing at the same byte.
    m_text.remove(0, done);
    m_searchFrom -= done;
}

void NewsReplyParser::addItem(QByteArrayView content, QList<TNewsInfo> &found)
{
    // "NUMBER|NAME": a malformed number counts as 0.
    const qsizetype bar = content.indexOf('|');
    // Only the first bar separates: "3|A|B" gives number 3 and name "A|B".
    if (bar < 0)
        return;
    bool ok = false;
    const int number = content.first(bar).toByteArray().toInt(&ok);
    const QByteArrayView name = content.sliced(bar + 1);
    // Items such as "x|A", "0|A" or "7|" are left out without failing the reply.
    if (!ok || number <= 0 || name.isEmpty())
        return;
    found.append(TNewsInfo { number, m_latin2.decode(name) });
}

} // namespace rz
