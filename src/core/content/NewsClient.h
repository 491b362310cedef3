#pragma once

#include "core/content/NewsAddress.h"
#include "core/content/NewsReplyParser.h"
#include "core/content/OneShotTimer.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QSslError;
class QTcpSocket;

namespace rz {

// Fetches the list of news sources of a server root over a connection of its own: one plain
// HTTP/1.1 request (newsRequest()) to the root's host, the reply read as it arrives
// (NewsReplyParser). An https:// root is asked over TLS, its certificate checked against the
// system's authorities and the host name; a certificate that does not pass ends the fetch. Runs on the thread
// that owns it; its signals come from the event loop, except failed() for a root that names no host, which
// fetch() reports at once.
//
// Every fetch ends with exactly one finished() or failed(), unless abort() or a new fetch() ends it
// first; after either of these no signal of the old fetch comes any more. A handler may call
// fetch() or abort().
class NewsClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsClient)

public:
    // Without a whole reply this long after fetch() the fetch fails.
    static constexpr int TimeoutMs = 15000;

    // The time limit runs on the timer given, on a timer of the event loop when none is.
    explicit NewsClient(QObject *parent = nullptr, std::unique_ptr<OneShotTimer> timer = nullptr);
    ~NewsClient() override;

    // Asks the server root (as the server list writes it, "host[:port]/path/") for its sources.
    void fetch(const QString &serverRoot);
    // Ends the fetch under way without a signal; the connection closes once what is being sent has
    // gone out.
    void abort();
    bool isFetching() const { return m_socket != nullptr; }
    // What the user should know of the last failure beyond that the list could not be had (a
    // refused certificate, no TLS on this system), in Polish; empty otherwise.
    const QString &failureText() const { return m_failureText; }
    // The last fetch's reply was longer than the list may be (NewsReplyParser::MaxReplyBytes): its
    // sources stop where the reading stopped. Known once the fetch has ended.
    bool listCut() const { return m_listCut; }

Q_SIGNALS:
    // Sources that have arrived, in the server's order; a fetch may bring them in several parts.
    void sourcesArrived(const QList<TNewsInfo> &sources);
    // The reply has ended and brought at least one source.
    void finished();
    // The list cannot be had: no connection, a socket error, not a source list (error status,
    // malformed or cut short), no whole reply in time, or a reply without any source. Sources that
    // arrived before stay reported.
    void failed();

private:
    // The socket's handlers.
    void WSocketSessionConnected();
    void WSocketDataAvailable();
    void WSocketError(QAbstractSocket::SocketError error);
    void certificateRefused(const QList<QSslError> &errors);
    void serverClosed();
    // The reply is over; the fetch ends with the signal it earned.
    void end(bool failed);
    void closeSocket();

    std::unique_ptr<OneShotTimer> m_timer;
    NewsAddress m_address;
    std::unique_ptr<NewsReplyParser> m_parser;
    QTcpSocket *m_socket = nullptr;
    // Counts the fetches begun and ended, so a handler's fetch() or abort() is noticed.
    quint64 m_generation = 0;
    bool m_anySource = false;
    bool m_listCut = false;
    QString m_failureText;
};

} // namespace rz
