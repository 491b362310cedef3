/*
 * Answers HTTP requests on a loopback port from a single thread with its own event loop. listen()
 * opens the socket on the caller's thread and hands its descriptor to a QTcpServer living in the
 * new thread. Each accepted socket goes to serveConnection(), which feeds the parser, picks an
 * error or the handler's response, writes it and disconnects. The shared State is filled before
 * the thread starts and only read by it afterwards, so it needs no lock, but it must outlive the
 * thread.
 */
#include "server/local/LocalFront.h"

#include "base/Logging.h"
#include "server/local/HttpRequestParser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::server {

struct LocalFront::State
{
    Handler handler;
    LocalFrontOptions options;
    // Host values in lower case with the port, matched exactly against the lowered Host header.
    QList<QByteArray> hosts;
    quint16 port = 0;
    // Set only after the port is bound; listen() and port() test it to tell whether that has
    // happened.
    std::unique_ptr<QThread> thread;
};

namespace {

// One connection: its request head, then one answer.
void serveConnection(QTcpSocket *socket, const LocalFront::Handler &handler, const QList<QByteArray> &hosts,
    std::chrono::milliseconds timeout)
{
    // The parser is not a QObject and cannot be a child of the socket, so the socket's destruction
    // frees it.
    auto *parser = new HttpRequestParser;
    QObject::connect(socket, &QObject::destroyed, [parser] { delete parser; });
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
    // Started once and not renewed by arriving data, so it limits the whole head: a client sending
    // one byte a second is still cut off after the default 10 seconds.
    deadline->start(timeout);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The handler is captured by reference and refers to the one in State, which must therefore
    // outlive the socket.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, parser, deadline, &handler, hosts] {
        // Once a request has been judged, later bytes, such as a body, are read and dropped.
        if (parser->state() != HttpRequestParser::State::Incomplete) {
            socket->readAll();
            return;
        }
        HttpRequestParser::State state = parser->feed(socket->readAll());
        HttpResponse response;
        bool withBody = true;
        switch (state) {
        case HttpRequestParser::State::Incomplete:
            return;
        case HttpRequestParser::State::Malformed:
            response = HttpResponse::error(400);
            break;
        case HttpRequestParser::State::TooLarge:
            response = HttpResponse::error(431);
            break;
        case HttpRequestParser::State::Complete: {
            const QByteArray host = parser->header("Host").toLower();
            withBody = parser->method() != "HEAD";
            // A missing Host gives an empty value, which is not in the list. This test precedes
            // the method test, so a POST naming another host gets 421, not 405.
            if (!hosts.contains(host)) {
                response = HttpResponse::error(421);
            } else if (parser->method() != "GET" && parser->method() != "HEAD") {
                response = HttpResponse::error(405);
                response.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
            } else {
                // Qt does not support exceptions passing through its event loop, so none may leave
                // this slot.
                try {
                    response = handler({ parser->method(), parser->target(), host, "127.0.0.1" });
                } catch (const std::exception &e) {
                    qCWarning(lcContent) << "the handler failed on" << parser->target() << e.what();
                    response = HttpResponse::error(500);
                } catch (...) {
                    qCWarning(lcContent) << "the handler failed on" << parser->target();
                    response = HttpResponse::error(500);
                }
            }
            break;
        }
        }
        // Without this the timer could abort the socket while the answer is still going out.
        deadline->stop();
        socket->write(response.serialize(withBody));
        // Closes only after the pending bytes are written, unlike abort().
        socket->disconnectFromHost();
    });
}

} // namespace

LocalFront::LocalFront(Handler handler)
    : m_state(std::make_unique<State>())
{
    m_state->handler = std::move(handler);
}

LocalFront::~LocalFront()
{
    if (m_state->thread) {
        // quit() ends the thread's event loop. wait() must come before State is destroyed, since
        // the thread uses it through a plain pointer.
        m_state->thread->quit();
        m_state->thread->wait();
    }
}

bool LocalFront::listen(const LocalFrontOptions &options, QString *error)
{
    // A second call keeps the port already bound and ignores the new options.
    if (m_state->thread)
        return true;
    if (!QCoreApplication::instance()) {
        if (error)
            *error = QStringLiteral("brak obiektu aplikacji dla wątku serwera");
        return false;
    }
    // The socket is bound here, so the port is known before the first page is asked for; the
    // front's thread takes it over (requests wait in its queue until then).
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The zeroed sin_port asks the system for a free port; getsockname() then writes the chosen
    // one here.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The chain stops at the first call that fails, so errno still belongs to it when the message
    // is made. close() follows later because it may change errno.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 128) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (error)
            *error = QStringLiteral("nie można otworzyć portu na 127.0.0.1: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_state->options = options;
    m_state->port = ntohs(address.sin_port);
    const QByteArray port = QByteArray::number(m_state->port);
    m_state->hosts = { "127.0.0.1:" + port, "localhost:" + port };

    State *state = m_state.get();
    m_state->thread.reset(QThread::create([state, fd] {
        // Created inside the thread, so the server and its sockets belong to it and their slots
        // run in its loop.
        QTcpServer server;
        server.setMaxPendingConnections(state->options.connectionLimit);
        if (!server.setSocketDescriptor(fd)) {
            // listen() has returned already: nobody is left to tell but the log.
            qCWarning(lcContent) << "the local front cannot serve its port:" << server.errorString();
            ::close(fd);
            return;
        }
        int open = 0;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Connections beyond the limit wait in the queue until one closes.
                if (++open >= state->options.connectionLimit)
                    server.pauseAccepting();
                QObject::connect(socket, &QObject::destroyed, &server, [&] {
                    if (--open < state->options.connectionLimit)
                        server.resumeAccepting();
                });
                serveConnection(socket, state->handler, state->hosts, state->options.requestTimeout);
            }
        });
        QEventLoop loop;
        // Sockets deleted after the loop still emit destroyed, whose slot uses open and server, so
        // both must exist until then.
        loop.exec();
        // The connections go before the server that owns them.
        qDeleteAll(server.findChildren<QTcpSocket *>());
    }));
    m_state->thread->setObjectName(QStringLiteral("rozbudzik-local"));
    // Started last, when options, port and hosts are in place.
    m_state->thread->start();
    return true;
}

quint16 LocalFront::port() const
{
    return m_state->thread ? m_state->port : 0;
}

} // namespace rz::server
