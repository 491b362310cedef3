// The program's own front on loopback: what it answers, for whom, and what it refuses without
// stopping the next request.
#include "server/local/LocalFront.h"

#include "HttpTestClient.h"
#include "LogCapture.h"
#include "TestEnvironment.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace rz::server;
using rz::test::bodyOf;
using rz::test::Client;
using rz::test::statusOf;

namespace {

// Keeps one front per test, built with its handler but not listening until start() is called. The
// handler echoes method, target and host, and throws for "/throw".
class LocalFrontTest : public ::testing::Test
{
protected:
    // The front's thread runs an event loop, which needs the application object.
    static void SetUpTestSuite() { rz::test::ensureCoreApplication(); }

    LocalFrontTest()
        : m_front([this](const HttpRequest &request) {
            ++m_calls;
            if (request.target == "/throw")
                throw std::runtime_error("handler failed");
            return HttpResponse::text(
                200, "text/plain", request.method + ' ' + request.target + ' ' + request.host);
        })
    {
    }
    void start(const LocalFrontOptions &options = {})
    {
        QString error;
        ASSERT_TRUE(m_front.listen(options, &error)) << error.toStdString();
        ASSERT_NE(m_front.port(), 0);
    }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_front.port()); }

    // Declared before m_front and so destroyed after it: the front's handler increments the
    // counter and must not outlive it.
    std::atomic<int> m_calls = 0;
    LocalFront m_front;
};

TEST_F(LocalFrontTest, AnswersItsOwnAddressAndRefusesTheRest)
{
    start();
    const QByteArray port = QByteArray::number(m_front.port());
    // Requests are written out byte by byte, because several are ones get() cannot produce. The
    // front hands on the host in lower case, so "LOCALHOST" comes back as "localhost". A request
    // without Host is well formed in HTTP/1.0 and gets 421, while a line that is no request at all
    // gets 400.
    const struct
    {
        const char *what;
        QByteArray request;
        int status;
        QByteArray body; // empty: not checked
    } cases[] = {
        { "GET", "GET /?p=help HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200,
            "GET /?p=help 127.0.0.1:" + port },
        { "localhost", "GET / HTTP/1.1\r\nHost: LOCALHOST:" + port + "\r\n\r\n", 200,
            "GET / localhost:" + port },
        { "HEAD has no body", "HEAD / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200, "" },
        { "another host", "GET / HTTP/1.1\r\nHost: attacker.example:" + port + "\r\n\r\n", 421, "" },
        { "another port", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 421, "" },
        { "no host", "GET / HTTP/1.0\r\n\r\n", 421, "" },
        { "POST", "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nContent-Length: 0\r\n\r\n", 405, "" },
        { "malformed", "GARBAGE\r\n\r\n", 400, "" },
        { "handler throws", "GET /throw HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 500, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has its own connection, so an error answer that closes one cannot disturb the
        // next.
        Client client(m_front.port());
        ASSERT_TRUE(client.send(c.request));
        // A HEAD answer may state a Content-Length with no body after it. Without this flag
        // answer() would wait for bytes that never come and return nothing.
        const QByteArray answer = client.answer(c.request.startsWith("HEAD"));
        EXPECT_EQ(statusOf(answer), c.status) << answer.left(80).toStdString();
        if (!c.body.isEmpty())
            EXPECT_EQ(bodyOf(answer), c.body);
        if (c.request.startsWith("HEAD"))
            EXPECT_TRUE(bodyOf(answer).isEmpty());
    }
}

// A handler that fails answers 500 and leaves its reason in the log, as the content service's other
// front does; before, the reason was dropped.
TEST_F(LocalFrontTest, AHandlerThatFailsIsLoggedWithItsReason)
{
    start();
    // Must exist before the request is sent, or the warning could be written before anything
    // captures it.
    rz::test::LogCapture log;
    Client client(m_front.port());
    ASSERT_TRUE(client.send("GET /throw HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"));
    EXPECT_EQ(statusOf(client.answer()), 500);
    // The log is checked as soon as the 500 has arrived, so the warning has to be written before
    // the answer goes out. It must name both the target and the exception's text.
    EXPECT_TRUE(log.warned("rozbudzik.content", QStringLiteral("/throw")));
    EXPECT_TRUE(log.warned("rozbudzik.content", QStringLiteral("handler failed")));
}

TEST_F(LocalFrontTest, AnOversizedOrSlowRequestIsDroppedAndTheNextOneServed)
{
    LocalFrontOptions options;
    options.requestTimeout = std::chrono::milliseconds(500);
    start(options);

    Client big(m_front.port());
    // 10 MB do not fit into the socket buffers, so send() can block until the front reads or
    // closes. A second thread sends while this one reads the answer. The result of send() is
    // ignored, since the front may close before taking everything.
    std::thread sender([&] { big.send("GET /" + QByteArray(10 * 1024 * 1024, 'a') + " HTTP/1.1\r\n\r\n"); });
    EXPECT_EQ(statusOf(big.answer()), 431);
    sender.join();

    // Half a head and then silence: the front must end the connection after 500 ms, well within
    // the client's 5 s read limit.
    Client slow(m_front.port());
    ASSERT_TRUE(slow.send("GET / HTTP/1.1\r\nHo"));
    EXPECT_TRUE(slow.closedByServer()) << "a head that does not come whole in time ends its connection";

    Client next(m_front.port());
    EXPECT_EQ(statusOf(next.get("/", host())), 200);
    // Only the last request reached the handler.
    EXPECT_EQ(m_calls, 1);
}

TEST_F(LocalFrontTest, StopsInItsDestructorWithConnectionsOpen)
{
    // Kept outside the block, because the front that knows the port is gone when the port is tried
    // again.
    quint16 port = 0;
    {
        LocalFront front([](const HttpRequest &) { return HttpResponse::text(200, "text/plain", "x"); });
        ASSERT_TRUE(front.listen());
        port = front.port();
        Client idle(port);
        ASSERT_TRUE(idle.send("GET / HT"));
    }
    Client after(port);
    EXPECT_FALSE(after.connected()) << "nothing listens on the port once the front is gone";
}

} // namespace
