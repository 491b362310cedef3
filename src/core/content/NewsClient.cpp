/*
 * Runs one fetch at a time: fetch() opens a socket, the request goes out once the connection is
 * ready, and arriving bytes pass through a parser whose finds are signalled at once. The parser's
 * verdict, a socket error, the server's close or the timer leads to end(), which tears the fetch
 * down and then sends the closing signal. Teardown always goes through abort(), which raises the
 * generation number so that code resuming after a signal can tell its fetch is gone.
 */
#include "core/content/NewsClient.h"

#include "core/content/QtOneShotTimer.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <utility>

namespace rz {

namespace {

// What one read takes from the socket; the socket buffers no more than this either.
constexpr qint64 ReadSize = 64 * 1024;

} // namespace

NewsClient::NewsClient(QObject *parent, std::unique_ptr<OneShotTimer> timer)
    : QObject(parent)
    , m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>())
{
    m_timer->setCallback([this] { end(true); });
}

NewsClient::~NewsClient()
{
    abort();
}

void NewsClient::fetch(const QString &serverRoot)
{
    // The old fetch goes first, so none of its socket events can reach the new parser.
    abort();
    m_failureText.clear();
    m_listCut = false;
    m_address = splitNewsRoot(serverRoot);
    const std::optional<NewsEndpoint> endpoint = newsEndpoint(m_address);
    if (!endpoint) {
        Q_EMIT failed();
        return;
    }
    if (endpoint->tls && !QSslSocket::supportsSsl()) {
        m_failureText = QStringLiteral("Ten system nie ma obsługi połączeń szyfrowanych (TLS), a serwer %1 "
                                       "jest dostępny tylko przez nie.")
                            .arg(m_address.newsHost);
        Q_EMIT failed();
        return;
    }
    m_parser = std::make_unique<NewsReplyParser>();
    m_anySource = false;
    QSslSocket *tls = endpoint->tls ? new QSslSocket(this) : nullptr;
    m_socket = tls ? tls : new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // With a full buffer the socket stops taking data from the network, so a fast server cannot
    // fill memory ahead of the parser.
    m_socket->setReadBufferSize(ReadSize);
    connect(m_socket, &QTcpSocket::readyRead, this, &NewsClient::WSocketDataAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NewsClient::WSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &NewsClient::serverClosed);
    // One limit covers connecting, the TLS handshake and the whole reply; arriving data does not
    // extend it.
    m_timer->start(TimeoutMs);
    if (tls) {
        // The request carries nothing before the server has proved who it is. Errors of the
        // certificate are never ignored: the socket then ends the connection itself.
        connect(tls, &QSslSocket::encrypted, this, &NewsClient::WSocketSessionConnected);
        connect(tls, &QSslSocket::sslErrors, this, &NewsClient::certificateRefused);
        tls->connectToHostEncrypted(endpoint->hostName, endpoint->port);
    } else {
        connect(m_socket, &QTcpSocket::connected, this, &NewsClient::WSocketSessionConnected);
        m_socket->connectToHost(endpoint->hostName, endpoint->port);
    }
}

void NewsClient::abort()
{
    // Raised even when nothing is being fetched; only a difference from a remembered value
    // matters.
    ++m_generation;
    m_timer->stop();
    closeSocket();
    m_parser.reset();
}

void NewsClient::WSocketSessionConnected()
{
    if (m_socket)
        m_socket->write(newsRequest(m_address));
}

void NewsClient::WSocketDataAvailable()
{
    if (!m_socket || !m_parser)
        return;
    QList<TNewsInfo> found;
    // Bytes after the end of the reply stay unread.
    while (m_socket->bytesAvailable() > 0 && !m_parser->ended())
        found += m_parser->feed(m_socket->read(ReadSize));
    // Taken before the signal, because a handler that calls abort() destroys the parser.
    const NewsReplyParser::State state = m_parser->state();
    if (!found.isEmpty()) {
        m_anySource = true;
        // The handler may end this fetch or start another; then this one has nothing more to say.
        const quint64 generation = m_generation;
        Q_EMIT sourcesArrived(found);
        if (generation != m_generation)
            return;
    }
    if (state != NewsReplyParser::State::Reading)
        end(state == NewsReplyParser::State::Failed);
}

void NewsClient::WSocketError(QAbstractSocket::SocketError error)
{
    // The server's close ends a reply that is read up to the close.
    if (error == QAbstractSocket::RemoteHostClosedError)
        serverClosed();
    else
        end(true);
}

void NewsClient::certificateRefused(const QList<QSslError> &errors)
{
    QStringList reasons;
    for (const QSslError &error : errors)
        reasons << error.errorString();
    // Only the reason is stored here. The socket's own error then reaches end(), and abort()
    // leaves the text in place for the failed() handler.
    m_failureText = QStringLiteral("Połączenie z serwerem %1 zostało odrzucone: jego certyfikat nie "
                                   "przeszedł sprawdzenia (%2).")
                        .arg(m_address.newsHost, reasons.join(QStringLiteral("; ")));
}

void NewsClient::serverClosed()
{
    if (!m_socket || !m_parser)
        return;
    const quint64 generation = m_generation;
    // Reads what is still buffered before the close is judged. This may itself end the fetch and
    // reset the parser, hence the generation check before m_parser is used again.
    WSocketDataAvailable();
    if (generation != m_generation)
        return;
    // Decides whether a close at this point completes the reply or cuts it short.
    m_parser->finish();
    end(m_parser->state() == NewsReplyParser::State::Failed);
}

void NewsClient::end(bool failedReply)
{
    // No socket means the fetch is already over, which keeps a second closing signal from going
    // out.
    if (!m_socket)
        return;
    // Must be read before abort() resets the parser. A list that was cut still counts as finished
    // when it brought a source.
    m_listCut = m_parser && m_parser->state() == NewsReplyParser::State::TooLarge;
    // Comes before the signals, so a handler finds isFetching() false and can start a new fetch
    // that nothing here disturbs afterwards.
    abort();
    if (failedReply || !m_anySource)
        Q_EMIT failed();
    else
        Q_EMIT finished();
}

void NewsClient::closeSocket()
{
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    // From here the socket cannot call this object; it only lives on to send its pending bytes and
    // then delete itself.
    socket->disconnect(this);
    connect(socket, &QAbstractSocket::stateChanged, socket, [socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    });
    socket->disconnectFromHost();
    // A socket that was unconnected all along reports no state change, so it is deleted here.
    // Calling deleteLater() twice does no harm.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

} // namespace rz
