// The news client against a server inside the test: the request it sends, the sources however the
// reply is framed and cut into arrivals, the one end signal of each fetch, and the fetch that
// never ends by itself.
#include "core/content/NewsClient.h"

#include "EventWait.h"
#include "FakeOneShotTimer.h"
#include "NewsReplies.h"
#include "NewsServer.h"
#include "Printers.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

using test::NewsServer;

// A client on a hand-fired time limit, and what it reported, in order.
struct RecordedClient
{
    RecordedClient()
        : limit(new test::FakeOneShotTimer)
        , client(nullptr, std::unique_ptr<OneShotTimer>(limit))
    {
        QObject::connect(&client, &NewsClient::sourcesArrived, &client,
            [this](const QList<TNewsInfo> &sources) { arrivals.append(sources); });
        QObject::connect(&client, &NewsClient::finished, &client, [this] { ends << "finished"; });
        QObject::connect(&client, &NewsClient::failed, &client, [this] { ends << "failed"; });
    }
    QList<TNewsInfo> sources() const
    {
        QList<TNewsInfo> all;
        for (const QList<TNewsInfo> &arrival : arrivals)
            all += arrival;
        return all;
    }
    bool waitForEnd()
    {
        return test::waitUntil([this] { return !ends.isEmpty(); }, 5000);
    }

    test::FakeOneShotTimer *limit;
    NewsClient client;
    QList<QList<TNewsInfo>> arrivals;
    QStringList ends;
};

// Where in the reply the source with the given count is complete: the byte after its last.
qsizetype afterSource(const QByteArray &reply, int count)
{
    NewsReplyParser parser;
    qsizetype found = 0;
    for (qsizetype at = 0; at < reply.size(); ++at) {
        found += parser.feed(QByteArrayView(reply).sliced(at, 1)).size();
        if (found >= count)
            return at + 1;
    }
    return reply.size();
}

class NewsClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::ensureCoreApplication(); }

    NewsServer m_server;
};

TEST_F(NewsClientTest, SendsTheRequestAndListsTheSourcesHoweverTheReplyIsFramed)
{
    ASSERT_TRUE(m_server.isListening());
    const QByteArray body = test::newsBody(test::sampleSources());
    struct Case
    {
        const char *what;
        QString path;
        QByteArray reply;
    };
    const QList<Case> cases = {
        { "Content-Length", "", test::replyWithLength(body) },
        { "chunked, in a folder", "dir/", test::replyWithChunks(body, 7) },
        { "until the close", "a/b/", "HTTP/1.0 200 OK\r\n\r\n" + body },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordedClient reports;
        m_server.setAnswer(c.reply);
        const qsizetype before = m_server.requests().size();
        reports.client.fetch(m_server.root(c.path));
        EXPECT_TRUE(reports.client.isFetching());
        EXPECT_EQ(reports.limit->starts, QList<int> { 15000 });
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "finished" });
        EXPECT_EQ(reports.sources(), test::sampleSources());
        EXPECT_FALSE(reports.client.isFetching());
        EXPECT_FALSE(reports.limit->active);
        ASSERT_EQ(m_server.requests().size(), before + 1);
        const QByteArray dir = c.path.isEmpty() ? QByteArray() : '/' + c.path.chopped(1).toUtf8();
        EXPECT_EQ(m_server.requests().last(),
            "GET " + dir
                + "/getnews.php HTTP/1.1\r\n"
                  "Accept: text/html, */*\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; ZW)\r\n"
                  "Host: "
                + m_server.root().chopped(1).toUtf8()
                + "\r\n"
                  "Connection: Close\r\n\r\n");
    }
}

// A reply past the size limit ends with the sources read before the limit, and the client says the
// list was cut; the next whole list is not.
TEST_F(NewsClientTest, AListPastTheSizeLimitEndsCutAndSaysSo)
{
    const QList<TNewsInfo> many = test::sampleSources(40000);
    const QByteArray body = test::newsBody(many);
    ASSERT_GT(body.size(), NewsReplyParser::MaxReplyBytes);
    struct Case
    {
        const char *what;
        QByteArray reply;
        bool cut;
    };
    const QList<Case> cases = {
        { "past the limit", test::replyWithLength(body), true },
        { "a whole list", test::replyWithLength(test::newsBody(test::sampleSources(3))), false },
    };
    RecordedClient reports;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reports.arrivals.clear();
        reports.ends.clear();
        m_server.setAnswer(c.reply);
        reports.client.fetch(m_server.root());
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "finished" });
        EXPECT_EQ(reports.client.listCut(), c.cut);
        const QList<TNewsInfo> found = reports.sources();
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found, many.first(found.size()));
        if (c.cut) {
            EXPECT_LT(found.size(), many.size());
        }
    }
}

// A root written with https:// is asked over TLS. With a certificate the system trusts for that
// address the list comes as over plain HTTP; a certificate nobody vouches for, or one made out to
// another name, ends the fetch with the reason, and no request reaches the server.
TEST_F(NewsClientTest, AnHttpsRootIsAskedOverTlsAndABadCertificateIsRefused)
{
    const auto certificate = test::makeTestCertificate();
    const auto otherName = test::makeTestCertificate(QStringLiteral("DNS:other.example"));
    ASSERT_TRUE(certificate && otherName) << "openssl made no certificate";
    const QSslConfiguration tls = certificate->serverConfiguration();
    NewsServer server(&tls);
    ASSERT_TRUE(server.isListening());
    ASSERT_TRUE(server.root().startsWith(QLatin1String("https://127.0.0.1:")));
    server.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources())));

    {
        SCOPED_TRACE("self-signed, not trusted");
        RecordedClient reports;
        reports.client.fetch(server.root());
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "failed" });
        EXPECT_TRUE(reports.arrivals.isEmpty());
        EXPECT_THAT(reports.client.failureText().toStdString(), ::testing::HasSubstr("certyfikat"));
        EXPECT_TRUE(server.requests().isEmpty());
    }
    {
        SCOPED_TRACE("trusted, for another name");
        const test::ScopedTrust trust(otherName->certificate);
        const QSslConfiguration otherTls = otherName->serverConfiguration();
        NewsServer other(&otherTls);
        other.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources())));
        RecordedClient reports;
        reports.client.fetch(other.root());
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "failed" });
        EXPECT_FALSE(reports.client.failureText().isEmpty());
        EXPECT_TRUE(other.requests().isEmpty());
    }
    {
        SCOPED_TRACE("trusted");
        const test::ScopedTrust trust(certificate->certificate);
        RecordedClient reports;
        reports.client.fetch(server.root(QStringLiteral("dir/")));
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "finished" });
        EXPECT_EQ(reports.sources(), test::sampleSources());
        EXPECT_TRUE(reports.client.failureText().isEmpty());
        ASSERT_EQ(server.requests().size(), 1);
        const QByteArray head = server.requests().first();
        EXPECT_TRUE(head.startsWith("GET /dir/getnews.php HTTP/1.1\r\n")) << head.toStdString();
        EXPECT_TRUE(head.contains("\r\nHost: " + server.root().mid(8).chopped(1).toUtf8() + "\r\n"))
            << head.toStdString();
    }
}

// The reply in arrivals the test waits for one by one: each arrival's whole items are reported with
// it, an item cut between two arrivals is not lost, and the framing ends the fetch while the server
// still holds the connection open.
TEST_F(NewsClientTest, ReportsEachArrivalAndEndsWhereTheFramingSays)
{
    const QList<TNewsInfo> sources = test::sampleSources(4);
    const QByteArray body = test::newsBody(sources);
    for (const QByteArray &reply : { test::replyWithLength(body), test::replyWithChunks(body, 5) }) {
        SCOPED_TRACE(reply.left(reply.indexOf("\r\n\r\n")).toStdString());
        RecordedClient reports;
        reports.client.fetch(m_server.root());
        ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
        // Cut a little after the first item and after the third, inside the item that follows.
        const qsizetype second = afterSource(reply, 1) + 10;
        const qsizetype fourth = afterSource(reply, 3) + 10;
        m_server.send(reply.left(second));
        ASSERT_TRUE(test::waitUntil([&] { return reports.arrivals.size() == 1; }, 5000));
        m_server.send(reply.mid(second, fourth - second));
        ASSERT_TRUE(test::waitUntil([&] { return reports.arrivals.size() == 2; }, 5000));
        EXPECT_TRUE(reports.ends.isEmpty());
        m_server.send(reply.mid(fourth));
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.arrivals,
            (QList<QList<TNewsInfo>> {
                { sources.at(0) }, { sources.at(1), sources.at(2) }, { sources.at(3) } }));
        EXPECT_EQ(reports.ends, QStringList { "finished" });
        // The client closes the connection the server left open.
        EXPECT_TRUE(test::waitUntil([&] { return m_server.clientClosed(); }, 5000));
    }
}

TEST_F(NewsClientTest, FailsOnceWhereTheListCannotBeHad)
{
    const QByteArray item = "<news>1|Jeden</news>";
    enum Then
    {
        Nothing, // the connection stays open: the time limit ends the fetch
        ServerCloses,
        Ends // the client ends the fetch by itself
    };
    struct Case
    {
        const char *what;
        QString root; // empty: this test's server
        QByteArray reply;
        Then then;
        int sources; // reported before the failure
    };
    const QList<Case> cases = {
        { "nobody listens", test::refusedRoot(), {}, Ends, 0 },
        { "no host in the root", QStringLiteral("/dir/"), {}, Ends, 0 },
        { "error status", {}, "HTTP/1.1 404 Not Found\r\nContent-Length: 20\r\n\r\n" + item, Ends, 0 },
        { "no source in the list", {}, test::replyWithLength("<ZWNEWS></ZWNEWS>"), Ends, 0 },
        { "only the head, then the close", {}, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n", ServerCloses,
            0 },
        { "cut short by the close", {}, test::replyWithLength(item + item).chopped(3), ServerCloses, 1 },
        { "chunked cut short by the close", {}, test::replyWithChunks(item + item, 12).chopped(30),
            ServerCloses, 1 },
        { "no answer at all", {}, {}, Nothing, 0 },
        { "one item, then nothing", {}, test::replyWithChunks(item + item, 25).chopped(30), Nothing, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordedClient reports;
        reports.client.fetch(c.root.isEmpty() ? m_server.root() : c.root);
        if (c.root.isEmpty()) {
            ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
            m_server.send(c.reply);
        }
        if (c.then == ServerCloses)
            m_server.close();
        if (c.then == Nothing) {
            ASSERT_TRUE(test::waitUntil([&] { return reports.sources().size() == c.sources; }, 5000));
            test::runFor(50);
            EXPECT_TRUE(reports.ends.isEmpty());
            reports.limit->fireNow();
        }
        ASSERT_TRUE(reports.waitForEnd());
        EXPECT_EQ(reports.ends, QStringList { "failed" });
        EXPECT_EQ(reports.sources().size(), c.sources);
        EXPECT_FALSE(reports.client.isFetching());
        EXPECT_FALSE(reports.limit->active);
        if (c.root.isEmpty()) {
            EXPECT_TRUE(test::waitUntil([&] { return m_server.clientClosed(); }, 5000));
        }
        EXPECT_EQ(reports.ends.size(), 1);
    }
}

TEST_F(NewsClientTest, AnEndedFetchSaysNothingMore)
{
    const QByteArray reply = test::replyWithLength(test::newsBody(test::sampleSources(3)));
    RecordedClient reports;
    NewsClient &client = reports.client;

    // Ended from outside: no signal, the time limit stopped, and the connection closes.
    client.fetch(m_server.root());
    ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
    client.abort();
    EXPECT_FALSE(client.isFetching());
    EXPECT_FALSE(reports.limit->active);
    EXPECT_TRUE(test::waitUntil([&] { return m_server.clientClosed(); }, 5000));
    EXPECT_TRUE(reports.ends.isEmpty());

    // A new fetch in place of one under way: only the new one reports.
    client.fetch(m_server.root());
    ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
    client.fetch(m_server.root());
    ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
    m_server.send(reply);
    ASSERT_TRUE(reports.waitForEnd());
    EXPECT_EQ(reports.ends, QStringList { "finished" });
    EXPECT_EQ(reports.sources(), test::sampleSources(3));

    // Ended by the handler of its first sources: the end of the reply is not reported.
    reports.arrivals.clear();
    reports.ends.clear();
    QObject::connect(&client, &NewsClient::sourcesArrived, &client, [&] { client.abort(); });
    client.fetch(m_server.root());
    ASSERT_TRUE(m_server.waitForRequests(m_server.requests().size() + 1));
    m_server.send(reply);
    ASSERT_TRUE(test::waitUntil([&] { return !reports.arrivals.isEmpty(); }, 5000));
    EXPECT_TRUE(test::waitUntil([&] { return m_server.clientClosed(); }, 5000));
    EXPECT_TRUE(reports.ends.isEmpty());
    EXPECT_FALSE(client.isFetching());
}

} // namespace
} // namespace rz
