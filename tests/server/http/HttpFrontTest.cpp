/*
 * Runs a real HttpFront on loopback and talks to it through the blocking test client, checking the
 * bytes that come back. The fixture's handler echoes each request and counts its calls, so a test
 * can tell an answer made by the handler from one the front gave by itself. A test calls start()
 * first, because the port, and with it host(), is known only once the front listens. The later
 * tests use one thread, short timeouts or a low connection limit to show that one bad client does
 * not hold up the others.
 */
#include "server/http/HttpFront.h"

#include "HttpTestClient.h"

#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <vector>

using namespace rz::server;
using namespace rz::test;
using namespace std::chrono_literals;

namespace {

// A front whose handler echoes what it was given: "METHOD TARGET HOST PEER".
class HttpFrontTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends only this helper, not the test that called it. Calling start()
    // again replaces the front, which the restart test relies on.
    void start(HttpFrontOptions options = {})
    {
        m_front = std::make_unique<HttpFront>([this](const HttpRequest &request) {
            // Counted before the throw, so a failing request counts too. The counter is atomic
            // because the handler runs while the test's own thread is blocked reading the answer.
            ++m_calls;
            if (request.target == "/throw")
                throw std::runtime_error("handler failure");
            HttpResponse response = HttpResponse::text(200, "text/plain; charset=utf-8",
                request.method + ' ' + request.target + ' ' + request.host + ' ' + request.peer);
            response.headers.append(qMakePair(QByteArray("X-Test"), QByteArray("yes")));
            return response;
        });
        QString error;
        ASSERT_TRUE(m_front->listen(options, &error)) << error.toStdString();
        ASSERT_NE(m_front->port(), 0);
    }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_front->port()); }

    // Held by pointer so that a test can destroy the front midway with reset() and start another
    // one.
    std::unique_ptr<HttpFront> m_front;
    std::atomic<int> m_calls { 0 };
};

TEST_F(HttpFrontTest, AnswersGetAndHeadAndRefusesOtherMethods)
{
    start();
    struct Case
    {
        QByteArray method;
        QByteArray target;
        int status;
        QByteArray body; // expected body; for HEAD the Content-Length of the GET body
    };
    const QByteArray expectedGet = "GET /?p=humour&bd=1990-01-02 " + host() + " 127.0.0.1";
    const Case cases[] = {
        { "GET", "/?p=humour&bd=1990-01-02", 200, expectedGet },
        // The target reaches the handler as sent, not decoded.
        { "GET", "/a%20b/go.php?to=%C5%BC&x=1+2", 200,
            "GET /a%20b/go.php?to=%C5%BC&x=1+2 " + host() + " 127.0.0.1" },
        { "HEAD", "/?p=humour&bd=1990-01-02", 200, "" },
        { "POST", "/", 405, "" },
        { "PUT", "/", 405, "" },
        { "DELETE", "/", 405, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method.toStdString() + ' ' + c.target.toStdString());
        Client client(m_front->port());
        // The counter runs on through all cases, so a refused method is checked against its value
        // just before the request.
        const int callsBefore = m_calls;
        // The POST carries a body, which get() cannot send, so it is written out by hand. The
        // comma operator sends it first and then yields the answer.
        const QByteArray answer = c.method == "POST"
            ? (client.send("POST / HTTP/1.1\r\nHost: " + host() + "\r\nContent-Length: 5\r\n\r\nhello"),
                client.answer())
            : client.get(c.target, host(), c.method);
        EXPECT_EQ(statusOf(answer), c.status) << answer.toStdString();
        if (c.status == 405) {
            EXPECT_EQ(headerOf(answer, "Allow"), "GET, HEAD");
            EXPECT_EQ(m_calls, callsBefore) << "the handler saw a refused method";
        } else if (c.method == "HEAD") {
            EXPECT_TRUE(bodyOf(answer).isEmpty());
            EXPECT_EQ(headerOf(answer, "Content-Length").toInt(), expectedGet.size() + 1); // "HEAD" for "GET"
            EXPECT_EQ(headerOf(answer, "X-Test"), "yes");
        } else {
            EXPECT_EQ(bodyOf(answer), c.body);
            EXPECT_EQ(headerOf(answer, "Content-Type"), "text/plain; charset=utf-8");
            EXPECT_EQ(headerOf(answer, "X-Test"), "yes");
        }
    }
}

TEST_F(HttpFrontTest, HandlerFailureIsA500AndTheFrontGoesOn)
{
    start();
    // Both requests share this connection. Client connects only in its constructor, so if the 500
    // closed the connection, the second get() would return nothing and its status would be 0.
    Client client(m_front->port());
    EXPECT_EQ(statusOf(client.get("/throw", host())), 500);
    EXPECT_EQ(statusOf(client.get("/", host())), 200);
}

TEST_F(HttpFrontTest, KeepAliveServesSeveralRequestsOnOneConnection)
{
    start();
    Client client(m_front->port());
    // The echo for i = 3 is "GET /3 HOST PEER"; split at spaces, index 1 is "/3". A wrong or late
    // answer would show another number.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bodyOf(client.get("/" + QByteArray::number(i), host())).split(' ').value(1),
            "/" + QByteArray::number(i));
}

TEST_F(HttpFrontTest, HostCheckServesOnlyItsOwnAddress)
{
    HttpFrontOptions options;
    options.allowOwnAddress = true;
    start(options);
    const QByteArray port = QByteArray::number(m_front->port());
    // Any port but the front's own will do. 65535 has no successor in 16 bits, so 1 is used then.
    const QByteArray otherPort = QByteArray::number(m_front->port() == 65535 ? 1 : m_front->port() + 1);
    struct Case
    {
        QByteArray request;
        int status;
    };
    // A Host without the port, or with another one, is not the front's address. HTTP/1.0 allows a
    // request without Host, so that one is well formed and fails the address check with 421; in
    // HTTP/1.1 the field is required, so leaving it out is a 400.
    const Case cases[] = {
        { "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200 },
        { "GET / HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", 200 },
        { "GET / HTTP/1.1\r\nHost: LocalHost:" + port + "\r\n\r\n", 200 },
        { "GET / HTTP/1.1\r\nHost: evil.example:" + port + "\r\n\r\n", 421 },
        { "GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", 421 },
        { "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + otherPort + "\r\n\r\n", 421 },
        { "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 421 },
        { "GET / HTTP/1.0\r\n\r\n", 421 },
        { "GET / HTTP/1.1\r\n\r\n", 400 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        Client client(m_front->port());
        ASSERT_TRUE(client.send(c.request));
        EXPECT_EQ(statusOf(client.answer()), c.status);
    }
    // Only the three requests answered with 200 reached the handler.
    EXPECT_EQ(m_calls, 3);
    EXPECT_TRUE(m_front->allowedHosts().contains("localhost:" + port));
}

TEST_F(HttpFrontTest, ListenFailuresAreReported)
{
    start();
    HttpFront second([](const HttpRequest &) { return HttpResponse(); });
    struct Case
    {
        QByteArray address;
        quint16 port;
        const char *says;
    };
    const Case cases[] = {
        { "127.0.0.1", m_front->port(), "zajęty" },
        { "127.0.0.1.5", 0, "niepoprawny adres" },
        { "localhost", 0, "niepoprawny adres" },
        { "192.0.2.1", 0, "nie należy do tego komputera" },
    };
    // The same object is tried with every case, so a failed listen() must leave it not listening,
    // with port 0 and ready for another attempt.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        HttpFrontOptions options;
        options.address = c.address;
        options.port = c.port;
        QString error;
        EXPECT_FALSE(second.listen(options, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(second.isListening());
        EXPECT_EQ(second.port(), 0);
    }
    // The first front goes on serving.
    Client client(m_front->port());
    EXPECT_EQ(statusOf(client.get("/", host())), 200);
}

TEST_F(HttpFrontTest, StopsInItsDestructorAndFreesThePort)
{
    start();
    const quint16 port = m_front->port();
    Client idle(port);
    EXPECT_EQ(statusOf(idle.get("/", host())), 200);
    // Two kinds of open connection are left: idle has had its answer and waits between requests,
    // fresh has sent half a head. The destructor must end both.
    Client fresh(port);
    ASSERT_TRUE(fresh.send("GET / HT"));
    m_front.reset();
    EXPECT_TRUE(idle.closedByServer());
    EXPECT_TRUE(fresh.closedByServer());
    HttpFrontOptions options;
    // Asks for the very port just given up, so listening must work although connections on it were
    // closed a moment ago.
    options.port = port;
    start(options);
    EXPECT_EQ(m_front->port(), port);
}

// Oversized heads are refused with an error status, while another client on the same thread is
// served meanwhile.
TEST_F(HttpFrontTest, OversizedHeadsAreRefusedWithoutHurtingOthers)
{
    HttpFrontOptions options;
    options.threads = 1;
    start(options);
    // 5000 short fields, together about 109 kB: no single line is long, only the head as a whole.
    // The other two requests have one huge line each.
    QByteArray manyHeaders = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n";
    for (int i = 0; i < 5000; ++i)
        manyHeaders += "X-Header-" + QByteArray::number(i) + ": value\r\n";
    manyHeaders += "\r\n";
    const QByteArray longLine
        = "GET /" + QByteArray(10 * 1024 * 1024, 'a') + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
    const QByteArray longHeader
        = "GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Long: " + QByteArray(1024 * 1024, 'b') + "\r\n\r\n";
    for (const QByteArray &request : { longLine, manyHeaders, longHeader }) {
        SCOPED_TRACE(request.left(40).toStdString());
        Client big(m_front->port());
        // The sending may fail once the server has answered and closed; the answer is read meanwhile.
        std::thread sender([&big, &request] { big.send(request); });
        // Connects while the large request is still being sent. With a single thread in the front,
        // this answer proves that reading the large head does not block it.
        Client other(m_front->port());
        EXPECT_EQ(statusOf(other.get("/other", host())), 200);
        const int status = statusOf(big.answer());
        sender.join();
        // Which status comes depends on the limit that is hit first, so each of the three is
        // accepted.
        EXPECT_TRUE(status == 414 || status == 431 || status == 400) << status;
    }
    // The three calls come from the "/other" requests; no oversized one got through.
    EXPECT_EQ(m_calls, 3);
}

// A client that sends its head one byte a second holds up nobody, and is dropped when the head is
// overdue; so is a connection that sends nothing.
TEST_F(HttpFrontTest, SlowSendersDoNotStopOthersAndAreDropped)
{
    HttpFrontOptions options;
    options.threads = 1;
    options.requestTimeout = 1500ms;
    start(options);
    Client slow(m_front->port());
    Client silent(m_front->port());
    std::atomic<bool> stop { false };
    std::atomic<bool> sendFailed { false };
    std::thread trickle([&] {
        // The request has no closing blank line, so its head would stay incomplete even if every
        // byte were sent.
        const QByteArray request = "GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Slow: " + QByteArray(60, 'x');
        for (char byte : request) {
            if (stop)
                return;
            if (!slow.send(QByteArray(1, byte))) {
                sendFailed = true;
                return;
            }
            std::this_thread::sleep_for(1s);
        }
    });
    // After 1.2 s the slow client has sent about two bytes and both bad connections are still
    // within the 1.5 s limit, so the next requests are served beside them.
    std::this_thread::sleep_for(1200ms);
    for (int i = 0; i < 3; ++i) {
        Client other(m_front->port());
        EXPECT_EQ(statusOf(other.get("/", host())), 200);
    }
    // The limit must run for the whole head, not from the last byte. Bytes come 1 s apart, so a
    // 1.5 s timer restarted by each one would never fire, and closedByServer() would give up after
    // 5 s and return false.
    EXPECT_TRUE(slow.closedByServer());
    EXPECT_TRUE(silent.closedByServer());
    // Must be set before join(), or the thread would go on until a send fails or the request is
    // used up.
    stop = true;
    trickle.join();
    EXPECT_EQ(m_calls, 3);
}

TEST_F(HttpFrontTest, ManyConcurrentKeepAliveClientsAreAllAnswered)
{
    start();
    constexpr int count = 300;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<Client>(m_front->port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    // Two rounds on the same connections: all of them stay open and served at once.
    for (int round = 0; round < 2; ++round) {
        // All requests go out before any answer is read, so 300 of them are pending at once.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(clients[i]->send("GET /" + QByteArray::number(i) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        int answered = 0;
        // The space after the number keeps client 1 from accepting the answer meant for client 10.
        for (int i = 0; i < count; ++i)
            answered += bodyOf(clients[i]->answer()).startsWith("GET /" + QByteArray::number(i) + ' ');
        EXPECT_EQ(answered, count) << "round " << round;
    }
}

TEST_F(HttpFrontTest, ConnectionsOverTheLimitWaitForAPlace)
{
    HttpFrontOptions options;
    options.threads = 1;
    options.connectionLimit = 4;
    start(options);
    std::vector<std::unique_ptr<Client>> held;
    // Each client completes a request, which proves that the front has taken the connection. A
    // bare connect could still be waiting in the kernel's queue.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Client>(m_front->port()));
        EXPECT_EQ(statusOf(held.back()->get("/", host())), 200);
    }
    Client over(m_front->port());
    ASSERT_TRUE(over.send("GET /over HTTP/1.1\r\nHost: x\r\n\r\n"));
    // The kernel accepts the connection and the bytes by itself, so only a missing answer shows
    // that the client is waiting. poll() returns 0 when 300 ms pass with nothing to read.
    pollfd waiting { over.fd(), POLLIN, 0 };
    EXPECT_EQ(::poll(&waiting, 1, 300), 0) << "a fifth connection was served over the limit";
    // Destroying a client closes its socket and frees a place. The request sent earlier is then
    // answered without being sent again.
    held.pop_back();
    EXPECT_EQ(statusOf(over.answer()), 200);
}

} // namespace
