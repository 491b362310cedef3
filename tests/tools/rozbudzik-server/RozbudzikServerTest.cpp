// rozbudzik-server as its users start it: the built program on a free port of 127.0.0.1, with the
// XDG folders in a temporary folder.
#include "HttpTestClient.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <thread>
#include <vector>

using namespace rz::test;
using namespace std::chrono_literals;

namespace {

// One running rozbudzik-server; ended with SIGTERM in the destructor.
class ServerProcess final
{
public:
    // Returns once the port is known or the wait is over. Failure is not thrown but shows as
    // port() == 0, so tests check that before they connect.
    explicit ServerProcess(const QStringList &arguments)
    {
        m_process.setProgram(binDir() + QStringLiteral("/rozbudzik-server"));
        m_process.setArguments(arguments);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        // The line that says where it listens comes once it answers; the wait is bounded.
        static const QRegularExpression listening(QStringLiteral("nasłuchuje na http://[^ ]*:(\\d+)/"));
        // A silent server gets 100 waits of 100 ms, about 10 seconds in all.
        for (int attempt = 0; attempt < 100 && m_port == 0; ++attempt) {
            // waitForReadyRead() is false after a mere timeout too, so only a process that has
            // ended stops the loop early.
            if (!m_process.waitForReadyRead(100) && m_process.state() != QProcess::Running)
                break;
            // Output may arrive in pieces, even with a letter such as ś cut in two, so the raw
            // bytes are collected and the whole is decoded and searched again each time.
            m_output += m_process.readAllStandardOutput();
            // The pattern wants the slash after the digits, so a port cut off at the end of a
            // piece, say ":87" of ":8700/", is not taken for the full number.
            const auto match = listening.match(QString::fromUtf8(m_output));
            if (match.hasMatch())
                m_port = quint16(match.captured(1).toUInt());
        }
    }
    ~ServerProcess()
    {
        // Skipped when the test has already ended the server itself, as the signal test does.
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            // Collects the process after a kill(); after a terminate() that worked it returns at
            // once.
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    QProcess &process() { return m_process; }
    // What is read here is not added to m_output, so a second call no longer returns it.
    QByteArray output() { return m_output + m_process.readAllStandardOutput(); }

private:
    QProcess m_process;
    QByteArray m_output;
    // 0 means "not listening". It cannot be confused with a real port, since 0 in --listen asks
    // the system to pick a free one.
    quint16 m_port = 0;
};

class RozbudzikServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(binDir().isEmpty()) << "ROZBUDZIK_BIN_DIR not set"; }

    // Built before the test body and destroyed after it, so it is in place before a server starts
    // and outlasts the servers, which are locals of the tests.
    ScopedHome m_home;
};

TEST_F(RozbudzikServerTest, ServesTheSitePagesForGetAndHead)
{
    ServerProcess server({ QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
    ASSERT_NE(server.port(), 0) << server.output().toStdString();
    Client client(server.port());
    const QByteArray humour = client.get("/?p=humour", server.host());
    EXPECT_EQ(statusOf(humour), 200);
    EXPECT_TRUE(headerOf(humour, "Content-Type").startsWith("text/html"));
    EXPECT_TRUE(bodyOf(humour).contains("<!--QX_OK-->"));

    // Same connection: HEAD has the GET's length and no body.
    const QByteArray head = client.get("/?p=humour", server.host(), "HEAD");
    EXPECT_EQ(statusOf(head), 200);
    // The length is that of the page GET would send, although no body follows.
    EXPECT_EQ(headerOf(head, "Content-Length").toInt(), bodyOf(humour).size());
    EXPECT_TRUE(bodyOf(head).isEmpty());

    // A redirect leads back to this server whatever address the client used, not to 127.0.0.1.
    const QByteArray link = client.get("/go.php?to=qx", server.host());
    EXPECT_EQ(statusOf(link), 302);
    EXPECT_EQ(headerOf(link, "Location"), "strony/qx.html");
    // The relative "strony/qx.html" resolved against /go.php gives this path, so the redirect's
    // target is shown to exist.
    EXPECT_EQ(statusOf(client.get("/strony/qx.html", server.host())), 200);

    Client post(server.port());
    ASSERT_TRUE(
        post.send("POST /?p=humour HTTP/1.1\r\nHost: " + server.host() + "\r\nContent-Length: 3\r\n\r\nabc"));
    const QByteArray refused = post.answer();
    EXPECT_EQ(statusOf(refused), 405);
    EXPECT_EQ(headerOf(refused, "Allow"), "GET, HEAD");
}

TEST_F(RozbudzikServerTest, HostOptionServesOnlyTheNamedHosts)
{
    ServerProcess server(
        { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--host"),
            QStringLiteral("qx.example.org"), QStringLiteral("--host"), QStringLiteral("rano.local:8700") });
    ASSERT_NE(server.port(), 0) << server.output().toStdString();
    // The Host header is compared without regard to case but with its port: "rano.local:8700" is
    // served and "rano.local" is not. Once --host is given, the server's own address is refused as
    // well, with 421.
    const std::pair<QByteArray, int> cases[] = {
        { "qx.example.org", 200 },
        { "QX.Example.Org", 200 },
        { "rano.local:8700", 200 },
        { "rano.local", 421 },
        { server.host(), 421 },
        { "evil.example", 421 },
    };
    for (const auto &[host, status] : cases) {
        // A new connection for each case, so a refusal that closes one cannot affect the next.
        Client client(server.port());
        EXPECT_EQ(statusOf(client.get("/?p=help", host)), status) << host.toStdString();
    }
}

TEST_F(RozbudzikServerTest, RefusedCommandLinesAndATakenPortEndWithAReason)
{
    // Holds a port for the whole test, so the first case below finds it taken.
    ServerProcess first({ QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
    ASSERT_NE(first.port(), 0);
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char *says;
    };
    // Code 2 goes with a command line that is refused as written, such as a missing port or 70000,
    // above the limit of 65535. Code 1 goes with one of the right form that cannot be used: a
    // taken port, or a name where an IP address is needed.
    const Case cases[] = {
        { { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(first.port()) }, 1,
            "jest już zajęty" },
        { { QStringLiteral("--listen"), QStringLiteral("127.0.0.1") }, 2, "niepoprawny adres" },
        { { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000") }, 2, "niepoprawny adres" },
        { { QStringLiteral("--listen"), QStringLiteral("nazwa:80") }, 1, "niepoprawny adres IP" },
        { { QStringLiteral("--bogus") }, 2, "nieznana opcja bogus" },
        { { QStringLiteral("extra") }, 2, "nieoczekiwany argument" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess process;
        process.start(binDir() + QStringLiteral("/rozbudzik-server"), c.arguments);
        // A command line accepted by mistake would leave a server running; the wait then fails
        // after 10 seconds and the QProcess destructor kills it.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QString::fromUtf8(c.says)));
    }
    // The first one still serves.
    Client client(first.port());
    EXPECT_EQ(statusOf(client.get("/?p=help", first.host())), 200);
}

TEST_F(RozbudzikServerTest, StopSignalsEndItCleanly)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        ServerProcess server({ QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
        ASSERT_NE(server.port(), 0);
        // Its request is answered and the connection stays open, so the server has to stop without
        // waiting for the client to leave.
        Client idle(server.port());
        EXPECT_EQ(statusOf(idle.get("/?p=help", server.host())), 200);
        ::kill(pid_t(server.process().processId()), signal);
        ASSERT_TRUE(server.process().waitForFinished(5000));
        // A process that a signal kills by default action is reported as CrashExit, so NormalExit
        // shows that the server handled the signal.
        EXPECT_EQ(server.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.process().exitCode(), 0);
        EXPECT_TRUE(server.output().contains("zatrzymany"));
        EXPECT_TRUE(idle.closedByServer());
    }
}

// What a server on a network meets: oversized heads, a slow sender and many clients at once, while
// the others are answered.
TEST_F(RozbudzikServerTest, HoldsOversizedSlowAndManyClients)
{
    ServerProcess server({ QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
    ASSERT_NE(server.port(), 0);
    // The 5000 headers add up to about 109 kB, though each line is short; longLine instead puts 10
    // MiB into the request line.
    QByteArray manyHeaders = "GET /?p=help HTTP/1.1\r\nHost: " + server.host() + "\r\n";
    for (int i = 0; i < 5000; ++i)
        manyHeaders += "X-Header-" + QByteArray::number(i) + ": value\r\n";
    manyHeaders += "\r\n";
    const QByteArray longLine
        = "GET /?p=" + QByteArray(10 * 1024 * 1024, 'a') + " HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n";

    Client slow(server.port());
    // Declared before the thread, like slow, because the thread uses both by reference until it is
    // joined.
    std::atomic<bool> stop { false };
    std::thread trickle([&] {
        const QByteArray request = "GET /?p=help HTTP/1.1\r\nHost: " + server.host() + "\r\n";
        // One byte a second, so about 45 seconds for the request, which also lacks the closing
        // blank line and is never complete. A failed send just ends the thread, as the server may
        // drop such a client.
        for (qsizetype at = 0; at < request.size() && !stop; ++at) {
            if (!slow.send(request.mid(at, 1)))
                return;
            std::this_thread::sleep_for(1s);
        }
    });
    for (const QByteArray &request : { longLine, manyHeaders }) {
        Client big(server.port());
        // Sent from its own thread because the server may answer before it has read everything,
        // and a blocking send could otherwise keep the test from reading that answer. The result
        // of send() is ignored for the same reason.
        std::thread sender([&big, &request] { big.send(request); });
        Client other(server.port());
        EXPECT_EQ(statusOf(other.get("/?p=humour", server.host())), 200);
        const int status = statusOf(big.answer());
        // Must come before the end of the loop body, where big, which the thread uses, is
        // destroyed.
        sender.join();
        EXPECT_TRUE(status == 414 || status == 431 || status == 400) << status;
    }

    constexpr int count = 300;
    std::vector<std::unique_ptr<Client>> clients;
    // All 300 connections are open before the first request goes out.
    for (int i = 0; i < count; ++i)
        clients.push_back(std::make_unique<Client>(server.port()));
    // The second round uses the same connections, so they must survive the first answer.
    for (int round = 0; round < 2; ++round) {
        // Everything is sent before any answer is read, which leaves up to 300 requests waiting at
        // the same time.
        for (const auto &client : clients)
            ASSERT_TRUE(client->send("GET /?p=help HTTP/1.1\r\nHost: " + server.host() + "\r\n\r\n"));
        int answered = 0;
        for (const auto &client : clients)
            answered += statusOf(client->answer()) == 200;
        EXPECT_EQ(answered, count) << "round " << round;
    }
    // Set before join(), so the thread ends after its current one-second sleep instead of sending
    // the rest.
    stop = true;
    trickle.join();
}

} // namespace
