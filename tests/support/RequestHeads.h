#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace rz::test {

// The heads of the HTTP requests that arrive on a test server's connections: each complete head
// (up to and including its empty line) goes to the handler with its connection. Declare it before
// the server it serves, so that it outlives the server's connections. A TLS server (QSslServer) hands
// its connections over once their handshake is done.
class RequestHeads final
{
public:
    using Handler = std::function<void(QTcpSocket &, const QByteArray &)>;

    void serve(QTcpServer &server, Handler handler)
    {
        m_handler = std::move(handler);
        const auto accept = [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_heads.remove(socket);
                    socket->deleteLater();
                });
            }
        };
        if (qobject_cast<QSslServer *>(&server))
            QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, accept);
        else
            QObject::connect(&server, &QTcpServer::newConnection, &server, accept);
    }

private:
    void read(QTcpSocket &socket)
    {
        QByteArray &head = m_heads[&socket];
        head += socket.readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray complete = head.left(end + 4);
        head.clear();
        m_handler(socket, complete);
    }

    Handler m_handler;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

} // namespace rz::test
