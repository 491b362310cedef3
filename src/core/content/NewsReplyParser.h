#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QtGlobal>
#include <optional>

namespace rz {

// One news source of the content server: its number (sent with every page request) and its name.
struct TNewsInfo
{
    qint32 index = 0;
    QString name;

    bool operator==(const TNewsInfo &) const = default;
};

// Reads the server's reply to newsRequest() as its bytes arrive, in pieces cut anywhere: the status
// line and header fields, a body framed by Content-Length, by chunked transfer coding or by the end
// of the connection, and in the body the items "<news>NUMBER|NAME</news>" with ISO-8859-2 names.
// An item counts when its number is above 0 and its name is not empty; duplicates count.
// No more than MaxReplyBytes are read.
class NewsReplyParser final
{
public:
    static constexpr qsizetype MaxReplyBytes = 1024 * 1024;

    enum class State
    {
        Reading, // more of the reply is expected
        Complete, // the reply ended where its framing (or, unframed, the connection) says
        TooLarge, // reading stopped after MaxReplyBytes; the sources found before stay found
        Failed // not a source list: an error status, a malformed reply, or a reply cut short
    };

    NewsReplyParser();

    // Takes the next bytes and returns the sources completed by them, in order. Bytes after the end
    // of the reply, or after the reading stopped, are not looked at.
    QList<TNewsInfo> feed(QByteArrayView bytes);
    // The server closed the connection: the end of an unframed body, a reply cut short otherwise.
    void finish();

    State state() const { return m_state; }
    bool ended() const { return m_state != State::Reading; }
    // The status code of the reply; 0 before its status line.
    int status() const { return m_status; }

private:
    enum class Phase
    {
        StatusLine,
        Header,
        LengthBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailer,
        UnframedBody
    };

    void consume(QByteArrayView bytes, QList<TNewsInfo> &found);
    // Collects a line from the front of bytes; the line without its line end once it is whole.
    std::optional<QByteArray> takeLine(QByteArrayView &bytes);
    void statusLine(const QByteArray &line);
    void headerLine(const QByteArray &line);
    void endOfHead();
    void chunkSizeLine(const QByteArray &line);
    void fail() { m_state = State::Failed; }
    void scanBody(QByteArrayView bytes, QList<TNewsInfo> &found);
    void addItem(QByteArrayView content, QList<TNewsInfo> &found);

    State m_state = State::Reading;
    Phase m_phase = Phase::StatusLine;
    qsizetype m_received = 0;
    QByteArray m_line;
    int m_status = 0;
    qint64 m_contentLength = -1;
    bool m_chunked = false;
    // Bytes left in the body (Content-Length) or in the current chunk.
    qint64 m_remaining = 0;
    // Body text not yet made into items: after an opening tag when m_insideItem, else a possible start
    // of one.
    QByteArray m_text;
    bool m_insideItem = false;
    // Where the search for the next tag goes on in m_text (what came before is known not to hold it).
    qsizetype m_searchFrom = 0;
    QStringDecoder m_latin2;
};

} // namespace rz
