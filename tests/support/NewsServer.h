#pragma once

#include "EventWait.h"
#include "RequestHeads.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace rz::test {

// A source-list server inside the test, on 127.0.0.1 and a free port. It keeps the head of every
// request (up to its empty line) and then answers with what the test gives answer(), all at once;
// without an answer it sends nothing and the connection stays open, so the test can send the reply
// in pieces of its own with send(), cut it with close(), or let it hang. Given a TLS configuration
// (certificate and key), it speaks TLS and its root is an https:// one.
class NewsServer final
{
public:
    explicit NewsServer(const QSslConfiguration *tls = nullptr)
        : m_server(tls ? new QSslServer : new QTcpServer)
    {
        if (tls)
            static_cast<QSslServer &>(*m_server).setSslConfiguration(*tls);
        m_tls = tls != nullptr;
        m_heads.serve(
            *m_server, [this](QTcpSocket &socket, const QByteArray &head) { answer(socket, head); });
        m_server->listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server->isListening(); }
    // The server root that leads to this server, with the path given ("", "dir/").
    QString root(const QString &path = {}) const
    {
        const QString scheme = m_tls ? QStringLiteral("https://") : QString();
        return scheme + QStringLiteral("127.0.0.1:%1/").arg(m_server->serverPort()) + path;
    }

    // The heads of the requests received, in order.
    const QList<QByteArray> &requests() const { return m_requests; }
    bool waitForRequests(int count, int timeoutMs = 5000)
    {
        return waitUntil([&] { return m_requests.size() >= count; }, timeoutMs);
    }

    void setAnswer(const QByteArray &reply) { m_answer = reply; }
    // Answers every request with what make gives at the time (a list that changes between requests).
    void setAnswer(std::function<QByteArray()> make) { m_makeAnswer = std::move(make); }

    // On the connection of the last request: sends now, or closes after what was sent.
    void send(const QByteArray &bytes)
    {
        if (m_last)
            m_last->write(bytes);
    }
    void close()
    {
        if (m_last)
            m_last->disconnectFromHost();
    }
    // Whether the other side closed the connection of the last request (or it is gone).
    bool clientClosed() const { return !m_last || m_last->state() != QAbstractSocket::ConnectedState; }

private:
    void answer(QTcpSocket &socket, const QByteArray &head)
    {
        m_requests.append(head);
        m_last = &socket;
        const QByteArray reply = m_makeAnswer ? m_makeAnswer() : m_answer;
        if (!reply.isEmpty()) {
            socket.write(reply);
            socket.disconnectFromHost();
        }
    }

    RequestHeads m_heads;
    QList<QByteArray> m_requests;
    QPointer<QTcpSocket> m_last;
    QByteArray m_answer;
    std::function<QByteArray()> m_makeAnswer;
    bool m_tls = false;
    // Last, so it goes first: its connections' last signals still find the members above.
    std::unique_ptr<QTcpServer> m_server;
};

// A server root on a port where nothing listens.
inline QString refusedRoot()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QStringLiteral("127.0.0.1:%1/").arg(server.serverPort());
}

} // namespace rz::test
