/*
 * Carries one HTTP exchange over an accepted socket. readRequest feeds incoming bytes to the
 * parser until it reports a complete request; handleRequest then runs a control command or builds
 * a page and bends it to the root's current mode. Ordinary answers leave through startSending,
 * which drains m_pending piece by piece, while endless ones bypass that buffer and are topped up
 * as the socket empties. m_answered marks the exchange as decided, so later input cannot start a
 * second answer. The object is a child of the root and deletes itself when the socket disconnects.
 */
#include "ClientConnection.h"

#include "CannedNews.h"
#include "ContentServer.h"
#include "ServedRoot.h"
#include "server/site/SiteContent.h"

#include <QDate>
#include <QTcpSocket>
#include <QUrlQuery>

namespace rz::server {

ClientConnection::ClientConnection(QTcpSocket *socket, ServedRoot &root)
    : QObject(&root)
    , m_socket(socket)
    , m_root(root)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientConnection::readRequest);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, [this] { answerNow(HttpResponse::error(408)); });
    m_requestTimer.start(RequestTimeoutMs);
    // Bytes that came in before the connect above may bring no further readyRead, so the first
    // read is started by hand. It is queued to run from the event loop, after construction has
    // finished.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ClientConnection::readRequest, Qt::QueuedConnection);
}

void ClientConnection::readRequest()
{
    const QByteArray data = m_socket->readAll();
    // Whatever comes after the request is read and dropped, so closing does not reset the connection.
    if (m_answered)
        return;
    const RootInfo &root = m_root.info();
    switch (m_parser.feed(data)) {
    case HttpRequestParser::State::Incomplete:
        return;
    case HttpRequestParser::State::Malformed:
        m_root.server().log(QStringLiteral("bad %1 %2 malformed request").arg(root.index).arg(root.port));
        answerNow(HttpResponse::error(400));
        return;
    case HttpRequestParser::State::TooLarge:
        m_root.server().log(QStringLiteral("bad %1 %2 request too large").arg(root.index).arg(root.port));
        answerNow(HttpResponse::error(431));
        return;
    case HttpRequestParser::State::Complete:
        handleRequest();
        return;
    }
}

void ClientConnection::handleRequest()
{
    m_answered = true;
    // From here the 408 timer must not fire: a hanging or slow answer may outlast
    // RequestTimeoutMs.
    m_requestTimer.stop();
    // Control requests come before the log and the mode, so a root that hangs, stalls or fails can
    // still be switched back through its own port.
    if (m_parser.path() == "/__control") {
        answerControl();
        return;
    }
    const RootInfo &root = m_root.info();
    m_root.server().log(
        QStringLiteral("request %1 %2 %3 %4")
            .arg(root.index)
            .arg(root.port)
            .arg(QString::fromLatin1(m_parser.method()), QString::fromLatin1(m_parser.target())));
    // A copy, so a mode change during the delay or between pieces does not alter an answer already
    // begun.
    const RootMode mode = m_root.mode();
    // Nothing is sent and no timer runs, so the connection lasts until the client closes it.
    if (mode.hang)
        return;
    // An error status wins over endless, and HEAD has no body to prolong; both take the ordinary
    // path below. Endless answers ignore the delay, stall and chunk settings.
    if (mode.endless && !mode.errorStatus && m_parser.method() != "HEAD") {
        sendEndless(answer(mode));
        return;
    }
    const HttpResponse response
        = mode.errorStatus ? SiteContent::failurePage(mode.errorStatus) : answer(mode);
    QByteArray bytes = response.serialize(m_parser.method() != "HEAD", mode.chunkedSize);
    if (mode.stall) {
        // The head goes out whole and only the body is halved: with a 100-byte head and 300 bytes
        // in all, 100 + 200 / 2 = 200 bytes remain.
        const qsizetype head = response.headLength(mode.chunkedSize);
        bytes.truncate(head + (bytes.size() - head) / 2);
    }
    if (mode.delayMs > 0) {
        // With this object as context, the timer is dropped if the client leaves and the
        // connection is deleted during the delay.
        QTimer::singleShot(mode.delayMs, this, [this, bytes, mode] { startSending(bytes, mode); });
        return;
    }
    startSending(bytes, mode);
}

HttpResponse ClientConnection::answer(const RootMode &mode) const
{
    const RootInfo &root = m_root.info();
    const QByteArray path = m_parser.path();
    const QByteArray feeds = root.prefix.toLatin1() + "rss/";
    if (path.startsWith(feeds) && (m_parser.method() == "GET" || m_parser.method() == "HEAD")) {
        // The demo's own news feed, which the program's local content can read over loopback.
        const QByteArray name = path.mid(feeds.size());
        if (name == "wiadomosci.xml") {
            const QString host = QString::fromLatin1(m_parser.header("Host"));
            const QString base
                = QStringLiteral("http://%1%2")
                      .arg(host.isEmpty() ? root.address().section(u'/', 0, 0) : host, root.prefix);
            return HttpResponse::text(
                200, "application/rss+xml; charset=utf-8", demoRssFeed(base, QDateTime::currentDateTime()));
        }
        if (name.startsWith("artykul/") && name.endsWith(".html")) {
            // Cuts the 8 characters of "artykul/" and the 5 of ".html": "artykul/3.html" gives 3.
            // Text that is no number gives 0, below the first item, and so ends in the 404.
            const QByteArray page = demoArticlePage(name.mid(8).chopped(5).toInt());
            if (!page.isEmpty())
                return HttpResponse::text(200, "text/html; charset=utf-8", page);
        }
        return HttpResponse::error(404);
    }
    SiteRequest request;
    request.method = m_parser.method();
    request.target = m_parser.target();
    request.host = m_parser.header("Host");
    request.today = QDate::currentDate();
    request.withoutMarker = mode.noMarker;
    return m_root.site().respond(request);
}

void ClientConnection::answerControl()
{
    // Commands change how any root answers, so only clients on this machine may send them.
    if (!m_socket->peerAddress().isLoopback()) {
        answerNow(HttpResponse::error(403));
        return;
    }
    const QUrlQuery query(QString::fromLatin1(m_parser.query()));
    const QString root = query.hasQueryItem(QStringLiteral("root"))
        ? query.queryItemValue(QStringLiteral("root"))
        : QString::number(m_root.info().index);
    // Without a root parameter the command applies to the root that was asked; without a mode it
    // only reports the status.
    const QString command = query.hasQueryItem(QStringLiteral("mode"))
        ? QStringLiteral("mode %1 %2")
              .arg(root, query.queryItemValue(QStringLiteral("mode"), QUrl::FullyDecoded))
        : QStringLiteral("status");
    // Setting this very root to down closes its listener but not this connection, so the reply
    // still gets out.
    const QString reply = m_root.server().command(command);
    answerNow(HttpResponse::text(
        reply.startsWith(u"error") ? 400 : 200, "text/plain; charset=utf-8", (reply + u'\n').toUtf8()));
}

void ClientConnection::answerNow(const HttpResponse &response)
{
    m_answered = true;
    m_requestTimer.stop();
    // A default mode means no delay, pieces or stall: errors and control replies go out plainly
    // whatever the root is set to.
    startSending(response.serialize(), RootMode());
}

void ClientConnection::startSending(QByteArray bytes, const RootMode &mode)
{
    m_pending = std::move(bytes);
    m_sendMode = mode;
    sendNextPiece();
}

void ClientConnection::sendNextPiece()
{
    // The client may have left during the pause before this piece.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A size of 0 sends everything at once. With chunks=16/50, 40 bytes leave as 16, 16 and 8,
    // with 50 ms before the second and third.
    const qsizetype size = m_sendMode.chunkBytes > 0 ? m_sendMode.chunkBytes : m_pending.size();
    m_socket->write(m_pending.left(size));
    m_socket->flush();
    m_pending.remove(0, size);
    if (!m_pending.isEmpty()) {
        QTimer::singleShot(m_sendMode.chunkPauseMs, this, &ClientConnection::sendNextPiece);
        return;
    }
    // A stalled answer is never finished: the connection stays open until the client gives up.
    if (!m_sendMode.stall)
        m_socket->disconnectFromHost();
}

void ClientConnection::sendEndless(const HttpResponse &response)
{
    // No Content-Length and no closing tags: the page ends only when the connection closes, which
    // this side never does. More text goes out whenever the client has read what was sent.
    QByteArray body = response.body;
    const qsizetype end = body.lastIndexOf("</body>");
    if (end >= 0)
        body.truncate(end);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
        + "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n\r\n";
    // Connected only for endless answers; each report of written bytes refills the buffer.
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ClientConnection::sendMoreText);
    m_socket->write(head + body);
    sendMoreText();
}

void ClientConnection::sendMoreText()
{
    static const QByteArray piece = QByteArray("<p>Bez końca, bez końca, bez końca.</p>\n").repeated(1024);
    constexpr qint64 Backlog = 256 * 1024;
    // The limit keeps a slow reader from growing the buffer without bound. It is checked before
    // each write, so the buffer can pass it by up to one piece.
    while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < Backlog)
        m_socket->write(piece);
}

} // namespace rz::server
