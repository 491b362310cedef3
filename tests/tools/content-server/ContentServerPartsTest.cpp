// Pieces of the demo content server tested directly: request parsing and modes.
#include "RootMode.h"
#include "server/local/HttpRequestParser.h"

#include <gtest/gtest.h>

using namespace rz::server;

namespace {

// Feeding single bytes puts a break at every possible place, in the middle of a name, a value or a
// line end, so the parser must carry its state from one call to the next.
TEST(HttpRequestParserTest, ReadsARequestFedOneByteAtATime)
{
    // Holds the awkward parts on purpose: an empty line before the request line, a header without
    // a value, spaces around a value, and bytes after the head.
    const QByteArray request = "\r\nGET /dir/?p=info&ni=3 HTTP/1.1\r\nHost: 127.0.0.1:8701\r\nX-Empty:\r\n"
                               "Accept:  text/html, */*  \r\n\r\nbody that is not read";
    HttpRequestParser parser;
    HttpRequestParser::State state = HttpRequestParser::State::Incomplete;
    qsizetype fed = 0;
    // Stops at the byte that decides the state; the bound on fed ends the loop should the parser
    // stay incomplete to the last byte.
    while (state == HttpRequestParser::State::Incomplete && fed < request.size())
        state = parser.feed(request.mid(fed++, 1));
    ASSERT_EQ(state, HttpRequestParser::State::Complete);
    // The head is complete with the line feed of its empty line, so the first byte of the body has
    // not been fed.
    EXPECT_EQ(fed, request.indexOf("body"));
    EXPECT_EQ(parser.method(), "GET");
    EXPECT_EQ(parser.target(), "/dir/?p=info&ni=3");
    EXPECT_EQ(parser.path(), "/dir/");
    EXPECT_EQ(parser.query(), "p=info&ni=3");
    EXPECT_EQ(parser.version(), "HTTP/1.1");
    // Header names are matched without regard to case, here once in capitals and once in small
    // letters.
    EXPECT_EQ(parser.header("HOST"), "127.0.0.1:8701");
    EXPECT_EQ(parser.header("accept"), "text/html, */*");
    EXPECT_EQ(parser.header("x-empty"), "");
    // A missing header reads the same as an empty one, so header() alone cannot tell the two
    // apart.
    EXPECT_EQ(parser.header("missing"), "");
}

// Feeds whole heads at once and checks the verdict: complete, still incomplete, malformed or too
// large.
TEST(HttpRequestParserTest, JudgesRequestHeads)
{
    using State = HttpRequestParser::State;
    struct Case
    {
        const char *what;
        QByteArray bytes;
        State state;
    };
    // The limit is tested in two ways: a finished head that is longer than MaxHeadBytes, and a
    // line one byte over it with no end. The second must be refused too, or a client could make
    // the parser collect bytes without limit.
    const QList<Case> cases = {
        { "plain", "GET / HTTP/1.0\r\n\r\n", State::Complete },
        { "line feeds only", "HEAD /x HTTP/1.1\nA: b\n\n", State::Complete },
        { "not yet ended", "GET / HTTP/1.1\r\nHost: a\r\n", State::Incomplete },
        { "two spaces", "GET  / HTTP/1.1\r\n\r\n", State::Malformed },
        { "lower-case version", "GET / http/1.1\r\n\r\n", State::Malformed },
        { "HTTP/2", "GET / HTTP/2.0\r\n\r\n", State::Malformed },
        { "absolute target", "GET http://a/ HTTP/1.1\r\n\r\n", State::Malformed },
        { "space in name", "GET / HTTP/1.1\r\nHo st: a\r\n\r\n", State::Malformed },
        { "control byte in target", QByteArray("GET /\x01 HTTP/1.1\r\n\r\n"), State::Malformed },
        { "empty method", " / HTTP/1.1\r\n\r\n", State::Malformed },
        { "head too large",
            "GET / HTTP/1.1\r\nA: " + QByteArray(HttpRequestParser::MaxHeadBytes, 'x') + "\r\n\r\n",
            State::TooLarge },
        { "endless line", QByteArray(HttpRequestParser::MaxHeadBytes + 1, 'G'), State::TooLarge },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A parser serves one request here; its verdict stays, as the second feed below shows, so
        // each case needs a new one.
        HttpRequestParser parser;
        EXPECT_EQ(parser.feed(c.bytes), c.state);
        // Once decided, more data changes nothing.
        if (c.state != State::Incomplete) {
            EXPECT_EQ(parser.feed("GET / HTTP/1.1\r\n\r\n"), c.state);
        }
    }
}

// Parsing accepts loose spelling and toString() gives one fixed form, which is what the server's
// replies to mode commands can be compared with.
TEST(RootModeTest, ParsesModesAndWritesThemBack)
{
    struct Case
    {
        QString text;
        QString canonical;
    };
    // The fixed form spells out defaults, so "chunks=3" becomes "chunks=3/50", and it has an order
    // of its own: "chunks=100/0,nomarker , slow=5" comes back as "nomarker,slow=5,chunks=100/0".
    // Spaces around a setting and capitals are accepted, and an empty text means ok.
    const QList<Case> cases = {
        { QString(), QStringLiteral("ok") },
        { QStringLiteral("ok"), QStringLiteral("ok") },
        { QStringLiteral("down"), QStringLiteral("down") },
        { QStringLiteral("error"), QStringLiteral("error=500") },
        { QStringLiteral("ERROR=404"), QStringLiteral("error=404") },
        { QStringLiteral("slow"), QStringLiteral("slow=2000") },
        { QStringLiteral("chunks"), QStringLiteral("chunks=16/50") },
        { QStringLiteral("chunks=3"), QStringLiteral("chunks=3/50") },
        { QStringLiteral("chunks=100/0,nomarker , slow=5"), QStringLiteral("nomarker,slow=5,chunks=100/0") },
        { QStringLiteral("stall,hang"), QStringLiteral("hang,stall") },
        { QStringLiteral("endless,nomarker"), QStringLiteral("nomarker,endless") },
        { QStringLiteral("chunked"), QStringLiteral("chunked=64") },
        { QStringLiteral("chunked=5,chunks=3/0"), QStringLiteral("chunks=3/0,chunked=5") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto mode = RootMode::parse(c.text, nullptr);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->toString(), c.canonical);
        // Parsing the fixed form again has to give an equal mode, so nothing is lost on the way
        // through text.
        EXPECT_EQ(RootMode::parse(mode->toString(), nullptr), mode);
    }
    // Wrong values, values given to settings that take none, and an unknown word. A status of 200
    // is refused for error, as it would be no error.
    for (const QString &bad : { QStringLiteral("error=200"), QStringLiteral("error=x"),
             QStringLiteral("slow=-1"), QStringLiteral("chunks=0"), QStringLiteral("chunks=1/2/3"),
             QStringLiteral("chunked=0"), QStringLiteral("chunked=x"), QStringLiteral("down=1"),
             QStringLiteral("endless=1"), QStringLiteral("quick") }) {
        SCOPED_TRACE(bad.toStdString());
        QString error;
        EXPECT_FALSE(RootMode::parse(bad, &error));
        // The message has to quote the refused setting, so that a mistake in a longer list can be
        // found.
        EXPECT_TRUE(error.contains(bad));
    }
}

// A spec is a port, then optionally a path and, after a colon, a mode. With a port alone the
// prefix is "/" and the mode is the default one.
TEST(RootModeTest, ParsesRootSpecs)
{
    const auto plain = RootSpec::parse(QStringLiteral("8701"), nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port, 8701);
    EXPECT_EQ(plain->prefix, QStringLiteral("/"));
    EXPECT_EQ(plain->mode, RootMode());

    const auto withPath = RootSpec::parse(QStringLiteral("0/qx/demo:down"), nullptr);
    ASSERT_TRUE(withPath);
    EXPECT_EQ(withPath->port, 0);
    // The prefix gets its closing slash when the spec leaves it out: "0/qx/demo:down" gives port
    // 0, "/qx/demo/" and the mode down.
    EXPECT_EQ(withPath->prefix, QStringLiteral("/qx/demo/"));
    EXPECT_TRUE(withPath->mode.down);

    // A missing port, a port one above the largest (65535), an empty or "." folder name, a space
    // in the path, and an unknown mode.
    for (const QString &bad :
        { QStringLiteral(""), QStringLiteral(":down"), QStringLiteral("65536"), QStringLiteral("0//x/"),
            QStringLiteral("0/./"), QStringLiteral("0/a b/"), QStringLiteral("0:wobbly") }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(RootSpec::parse(bad, nullptr));
    }
}

} // namespace
