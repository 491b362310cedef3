// The reply parser of the source list, fed as a socket might feed it.
#include "core/content/NewsReplyParser.h"

#include "NewsReplies.h"
#include "Printers.h"

#include <gtest/gtest.h>

using namespace rz;
using namespace rz::test;

namespace {

using State = NewsReplyParser::State;

QByteArray cutBeforeLastEnd(const QByteArray &reply)
{
    return reply.left(reply.lastIndexOf("</news>"));
}

struct Outcome
{
    QList<TNewsInfo> sources;
    State state;
};

// Feeds the reply in pieces of the given size (0: at once); with closed, the connection ends after.
Outcome parse(const QByteArray &reply, qsizetype piece = 0, bool closed = false)
{
    NewsReplyParser parser;
    Outcome outcome;
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(reply.size(), 1);
    for (qsizetype at = 0; at < reply.size(); at += step)
        outcome.sources += parser.feed(QByteArrayView(reply).sliced(at, std::min(step, reply.size() - at)));
    if (closed)
        parser.finish();
    outcome.state = parser.state();
    return outcome;
}

TEST(NewsReplyParser, KeepsItemsWithANumberAboveZeroAndAName)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        QList<TNewsInfo> sources;
    };
    const QList<Case> cases = {
        { "number and name", "<ZWNEWS>\r\n<news>12|Gazeta</news>\r\n</ZWNEWS>", { { 12, "Gazeta" } } },
        { "number 0", "<news>0|Zero</news>", {} },
        { "negative number", "<news>-4|Minus</news>", {} },
        { "not a number", "<news>x|Iks</news>", {} },
        { "no bar", "<news>12 Gazeta</news>", {} },
        { "empty name", "<news>12|</news>", {} },
        { "end tag before the item", "</news>?<news>3|Trzy</news>", { { 3, "Trzy" } } },
        { "duplicates stay", "<news>4|A</news><news>4|A</news>", { { 4, "A" }, { 4, "A" } } },
        { "bar in the name", "<news>7|a|b</news>", { { 7, "a|b" } } },
        { "no end tag", "<news>8|Bez końca", {} },
        { "s with acute from 0xB6",
            "<news>5|Wiadomo\xb6"
            "ci</news>",
            { { 5, QStringLiteral("Wiadomości") } } },
        { "every ISO-8859-2 letter", "<news>6|" + latin2(QStringLiteral("śąźŚĄŹ łżćńęóŁŻĆŃĘÓ")) + "</news>",
            { { 6, QStringLiteral("śąźŚĄŹ łżćńęóŁŻĆŃĘÓ") } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = parse(replyWithLength(c.body));
        EXPECT_EQ(outcome.sources, c.sources);
        EXPECT_EQ(outcome.state, State::Complete);
    }
}

TEST(NewsReplyParser, EverySourceArrivesWhereverTheReplyIsCut)
{
    const QByteArray body = newsBody(sampleSources());
    struct Case
    {
        const char *what;
        QByteArray reply;
        bool closed;
    };
    const QList<Case> cases = {
        { "Content-Length", replyWithLength(body), false },
        { "chunked, 1-byte chunks", replyWithChunks(body, 1), false },
        { "chunked, 7-byte chunks", replyWithChunks(body, 7), false },
        { "chunked, 100-byte chunks", replyWithChunks(body, 100), false },
        { "until the close, HTTP/1.0", "HTTP/1.0 200 OK\r\n\r\n" + body, true },
        { "bare line feeds",
            "HTTP/1.1 200 OK\nContent-Length: " + QByteArray::number(body.size()) + "\n\n" + body, false },
        { "interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + replyWithLength(body), false },
        { "chunked after other codings",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity, Chunked\r\n\r\n"
                + replyWithChunks(body, 9).mid(replyWithChunks(body, 9).indexOf("\r\n\r\n") + 4),
            false },
    };
    for (const Case &c : cases) {
        for (const qsizetype piece : { 1, 7, 0 }) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = parse(c.reply, piece, c.closed);
            EXPECT_EQ(outcome.sources, sampleSources());
            EXPECT_EQ(outcome.state, State::Complete);
        }
    }
}

// A reply fed whole or in pieces, and what the parser makes of it.
struct ReplyCase
{
    const char *what;
    QByteArray reply;
    bool closed; // the connection ends after the reply
    State state;
    int sources;
};

void expectOutcomes(const QList<ReplyCase> &cases, std::initializer_list<qsizetype> pieces)
{
    for (const ReplyCase &c : cases) {
        for (const qsizetype piece : pieces) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = parse(c.reply, piece, c.closed);
            EXPECT_EQ(outcome.state, c.state);
            EXPECT_EQ(outcome.sources.size(), c.sources);
        }
    }
}

TEST(NewsReplyParser, JudgesTheReplyByItsStatusAndFraming)
{
    const QByteArray item = "<news>1|Jeden</news>";
    expectOutcomes(
        {
            { "error status with items",
                "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 20\r\n\r\n" + item, false,
                State::Failed, 0 },
            { "redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", false, State::Failed, 0 },
            { "no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, 0 },
            { "no status line", "<ZWNEWS>" + item, true, State::Failed, 0 },
            { "garbled status", "HTTP/1.1 2x0 OK\r\n\r\n" + item, true, State::Failed, 0 },
            { "bad length", "HTTP/1.1 200 OK\r\nContent-Length: 2o\r\n\r\n" + item, false, State::Failed, 0 },
            { "two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nContent-Length: 21\r\n\r\n" + item,
                false, State::Failed, 0 },
            { "cut short by the close", cutBeforeLastEnd(replyWithLength(item + item)), true, State::Failed,
                1 },
            { "chunked cut short", cutBeforeLastEnd(replyWithChunks(item + item, 25)), true, State::Failed,
                1 },
            { "unframed, still open", "HTTP/1.1 200 OK\r\n\r\n" + item, false, State::Reading, 1 },
            { "bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + item, false,
                State::Failed, 0 },
            { "huge chunk size",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n" + item, false,
                State::Failed, 0 },
            { "chunk longer than its size",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", false,
                State::Failed, 0 },
            { "bytes after the end", replyWithLength(item) + "<news>2|Dwa</news>", true, State::Complete, 1 },
        },
        { 1, 0 });
}

TEST(NewsReplyParser, BadInputEndsTheReadingWithMemoryBounded)
{
    const QByteArray item = "<news>1|Jeden</news>";
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary += char((i * 7919) % 256);
    QByteArray manyItems;
    for (int i = 1; i <= 10000; ++i)
        manyItems += "<news>" + QByteArray::number(i) + '|' + latin2(QStringLiteral("Źródło "))
            + QByteArray::number(i) + "</news>";
    const QByteArray longName(1000, 'n');
    const QByteArray megabytes = item + QByteArray(2 * NewsReplyParser::MaxReplyBytes, 'x') + item;

    // Pieces as a socket delivers them, and one byte at a time, which must not make the reading slow
    // down with what is still to parse.
    expectOutcomes(
        {
            { "megabytes, unframed", "HTTP/1.1 200 OK\r\n\r\n" + megabytes, false, State::TooLarge, 1 },
            { "megabytes, chunked", replyWithChunks(megabytes, 65536), false, State::TooLarge, 1 },
            { "megabytes in one header line", "HTTP/1.1 200 OK\r\nX: " + QByteArray(3 << 20, 'h'), false,
                State::TooLarge, 0 },
            { "binary and zero bytes around items",
                replyWithLength(binary + item + QByteArray(100, '\0') + item + binary), false,
                State::Complete, 2 },
            { "an item without end",
                replyWithLength(item + "<news>2|" + QByteArray(NewsReplyParser::MaxReplyBytes, 'y')), false,
                State::TooLarge, 1 },
            { "10,000 items", replyWithChunks(manyItems, 4000), false, State::Complete, 10000 },
            { "a name of 1,000 characters", replyWithLength("<news>9|" + longName + "</news>"), false,
                State::Complete, 1 },
        },
        { 4096, 1 });
    const Outcome many = parse(replyWithLength(manyItems));
    ASSERT_EQ(many.sources.size(), 10000);
    EXPECT_EQ(many.sources.last(), (TNewsInfo { 10000, QStringLiteral("Źródło 10000") }));
    EXPECT_EQ(
        parse(replyWithLength("<news>9|" + longName + "</news>")).sources.value(0).name, QString(longName));
}

} // namespace
