#pragma once

#include "server/local/HttpRequestParser.h"
#include "RootMode.h"
#include "server/site/HttpResponse.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace rz::server {

class ServedRoot;

// One accepted connection: reads a request, answers it as the root's mode says when the request
// arrived, and closes (or, when the mode says so, keeps it open without finishing).
class ClientConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientConnection)

public:
    // Takes over the socket.
    ClientConnection(QTcpSocket *socket, ServedRoot &root);

    // Time a client has to send its request head.
    static constexpr int RequestTimeoutMs = 30000;

private:
    void readRequest();
    void handleRequest();
    HttpResponse answer(const RootMode &mode) const;
    void answerControl();
    void answerNow(const HttpResponse &response);
    void startSending(QByteArray bytes, const RootMode &mode);
    void sendNextPiece();
    void sendEndless(const HttpResponse &response);
    void sendMoreText();

    QTcpSocket *m_socket;
    ServedRoot &m_root;
    HttpRequestParser m_parser;
    QTimer m_requestTimer;
    bool m_answered = false;
    QByteArray m_pending;
    RootMode m_sendMode;
};

} // namespace rz::server
