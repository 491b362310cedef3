/*
 * Runs an HTTP server on libmicrohttpd that answers GET and HEAD by passing each accepted request
 * to one handler, on the library's pool threads. Listening binds the socket, settles the allowed
 * hosts, starts the daemon and then, for a positive timeout, a sweeper thread. Each connection has
 * a record that is created and freed in the connection notification; the request callbacks keep
 * its target and waiting clock up to date, and the sweeper reads that clock. One mutex guards the
 * set of records and the per-address counts, which the callbacks share with the sweeper.
 */
#include "server/http/HttpFront.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <microhttpd.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

// The QtWarningMsg threshold leaves debug lines off unless the category is enabled, while handler
// failures are still logged.
Q_LOGGING_CATEGORY(lcHttp, "rozbudzik.server.http", QtWarningMsg)

namespace rz::server {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so differences between two
// readings are true durations.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// What the front keeps of one open connection (the library's socket context).
struct Connection
{
    // Owned by the library; the front only shuts it down and never closes it.
    int fd = -1;
    QByteArray peer;
    // Decided once when the connection starts, so the count is lowered at the end exactly when it
    // was raised.
    bool counted = false; // in the per-address count
    // Since when the connection waits for a request head (steady milliseconds); 0 while a request
    // is being answered or after the connection was shut down.
    std::atomic<qint64> waitingSince { 0 };
    QByteArray target; // of the request being read, as the request line sent it
    // Cleared by requestLine() for every request, since a kept-alive connection carries several.
    bool headSeen = false; // the handler has been called once for the request being read
};

// The buffer starts zeroed, so an address of another family gives an empty result.
QByteArray addressText(const sockaddr *address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text, sizeof text);
    return QByteArray(text);
}

bool isLoopback(const sockaddr *address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const in6_addr &a = reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return false;
}

// The line goes into the markup as it stands, so callers pass fixed text without markup
// characters.
HttpResponse plainError(int status, const char *line)
{
    return HttpResponse::text(status, "text/html; charset=utf-8",
        QByteArray("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + line
            + "</title></head>\n<body><h1>" + line + "</h1></body></html>\n");
}

// Frees the body copy made in request(); the library calls it once it no longer needs the
// response.
void freeBody(void *body)
{
    delete static_cast<QByteArray *>(body);
}

// The listening socket, bound here rather than by the library so that a failure has its reason.
int openListenSocket(const HttpFrontOptions &options, bool *ipv6, quint16 *port, QString *error)
{
    // Both pointers view the same zeroed storage, which is large enough for either family; length
    // later tells bind() how much of it counts.
    sockaddr_storage storage {};
    socklen_t length = 0;
    auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
    auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
    const QByteArray address = options.address;
    if (::inet_pton(AF_INET, address.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(options.port);
        length = sizeof *v4;
        *ipv6 = false;
    } else if (::inet_pton(AF_INET6, address.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(options.port);
        length = sizeof *v6;
        *ipv6 = true;
    } else {
        *error
            = QStringLiteral("niepoprawny adres IP do nasłuchiwania: %1").arg(QString::fromLatin1(address));
        return -1;
    }
    // IPv6 needs the brackets to keep the port apart from the address, as in [::1]:8080.
    const QString where = (*ipv6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
                              .arg(QString::fromLatin1(address))
                              .arg(options.port);
    // Non-blocking, so that a pool thread woken for a connection another thread has already taken
    // does not hang in accept; close-on-exec keeps the socket out of child programs.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = QStringLiteral("nie można utworzyć gniazda: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    // Allows binding again right after a restart, while old connections on the port are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Keeps an IPv6 socket to IPv6 alone, so listening on :: does not claim the IPv4 port too.
    if (*ipv6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&storage), length) != 0 || ::listen(fd, 1024) != 0) {
        // Saved before close(), which may overwrite errno.
        const int code = errno;
        ::close(fd);
        if (code == EADDRINUSE)
            *error = QStringLiteral("adres %1 jest już zajęty (czy serwer już działa?)").arg(where);
        else if (code == EACCES)
            *error = QStringLiteral("brak uprawnień do nasłuchiwania na %1").arg(where);
        else if (code == EADDRNOTAVAIL)
            *error = QStringLiteral("adres %1 nie należy do tego komputera").arg(where);
        else
            *error = QStringLiteral("nie można nasłuchiwać na %1: %2")
                         .arg(where, QString::fromLocal8Bit(std::strerror(code)));
        return -1;
    }
    // Asks for the port really bound: with port 0 the system picks one, and only this call tells
    // which. On success the caller takes over the descriptor.
    socklen_t boundLength = sizeof storage;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&storage), &boundLength);
    *port = ntohs(*ipv6 ? v6->sin6_port : v4->sin_port);
    return fd;
}

} // namespace

// The library gets a pointer to this object as the callbacks' self argument, so it must stay in
// place until the daemon has stopped. The callbacks are static because a C library takes plain
// function pointers.
struct HttpFront::State
{
    // Called from several pool threads, possibly at once and without the mutex held, so it must
    // bear concurrent calls.
    Handler handler;
    HttpFrontOptions options;
    QList<QByteArray> allowedHosts; // lower case; fixed before the library starts
    MHD_Daemon *daemon = nullptr;
    quint16 port = 0;

    // Guards stopping, connections and perAddress. The options, hosts and handler are not locked,
    // as they do not change while the daemon runs.
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // A record is in the set only while it is alive: it is inserted after creation and erased
    // before deletion, both in notifyConnection().
    std::unordered_set<Connection *> connections;
    QHash<QByteArray, unsigned> perAddress;
    std::thread sweeper;

    HttpResponse answer(
        MHD_Connection *connection, const char *method, const char *version, Connection *state);
    void sweep();

    static MHD_Result accept(void *self, const sockaddr *address, socklen_t length);
    static void notifyConnection(
        void *self, MHD_Connection *connection, void **context, MHD_ConnectionNotificationCode code);
    static void *requestLine(void *self, const char *uri, MHD_Connection *connection);
    static MHD_Result request(void *self, MHD_Connection *connection, const char *url, const char *method,
        const char *version, const char *upload, size_t *uploadSize, void **context);
    static void completed(
        void *self, MHD_Connection *connection, void **context, MHD_RequestTerminationCode code);
    static void log(void *self, const char *format, va_list arguments);
};

// Only reads the count; notifyConnection() raises it once the connection starts. With a limit of 2
// and two counted connections, 2 < 2 fails and the third is refused. Loopback clients are exempt,
// and a limit of 0 turns the check off.
MHD_Result HttpFront::State::accept(void *self, const sockaddr *address, socklen_t)
{
    auto *state = static_cast<State *>(self);
    if (state->options.perAddressLimit == 0 || isLoopback(address))
        return MHD_YES;
    std::lock_guard lock(state->mutex);
    if (state->perAddress.value(addressText(address)) < state->options.perAddressLimit)
        return MHD_YES;
    qCDebug(lcHttp) << "refused a connection over the per-address limit from" << addressText(address);
    return MHD_NO;
}

// The start notification creates the record and the closing one frees it, so each insertion and
// count is undone exactly once.
void HttpFront::State::notifyConnection(
    void *self, MHD_Connection *connection, void **context, MHD_ConnectionNotificationCode code)
{
    auto *state = static_cast<State *>(self);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto *info = new Connection;
        // Each answer is read before the next question: the library may give every answer in the
        // same place (libmicrohttpd 1.0 does), so the next call overwrites it.
        const MHD_ConnectionInfo *fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        info->fd = fd ? fd->connect_fd : -1;
        const MHD_ConnectionInfo *peer
            = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        info->peer = peer ? addressText(peer->client_addr) : QByteArray();
        // Uses the same exemptions as accept(), so connections that skip the limit do not fill the
        // table.
        info->counted = state->options.perAddressLimit > 0 && peer && !isLoopback(peer->client_addr);
        // The clock starts with the connection itself, so a client that never sends a byte is
        // timed as well.
        info->waitingSince = nowMs();
        *context = info;
        std::lock_guard lock(state->mutex);
        const bool wasEmpty = state->connections.empty();
        state->connections.insert(info);
        if (info->counted)
            ++state->perAddress[info->peer];
        // Deadlines only grow, so the sweeper needs waking only when it waits for a first connection.
        if (wasEmpty)
            state->wake.notify_one();
        return;
    }
    auto *info = static_cast<Connection *>(*context);
    if (!info)
        return;
    {
        // The library closes the socket only after this, so the sweeper never shuts down a reused one.
        std::lock_guard lock(state->mutex);
        // Erasing under the lock comes before the delete below; otherwise sweep() could reach a
        // freed record.
        state->connections.erase(info);
        if (info->counted) {
            auto it = state->perAddress.find(info->peer);
            // An address whose count falls to 0 is dropped, so the table holds only addresses with
            // counted connections open.
            if (it != state->perAddress.end() && --it.value() == 0)
                state->perAddress.erase(it);
        }
    }
    delete info;
    *context = nullptr;
}

// Runs when the request line has been read, before the handler callback. What it returns becomes
// the request's context, which is how request() and completed() get at the connection's record.
// The target is copied, since the text belongs to the library.
void *HttpFront::State::requestLine(void *, const char *uri, MHD_Connection *connection)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto *state = info ? static_cast<Connection *>(info->socket_context) : nullptr;
    if (state) {
        state->target = QByteArray(uri);
        state->headSeen = false;
    }
    return state;
}

// Checks the method, then the presence of Host, then whether that host is allowed, and calls the
// handler only when all three pass.
HttpResponse HttpFront::State::answer(
    MHD_Connection *connection, const char *method, const char *version, Connection *state)
{
    const QByteArray verb(method);
    if (verb != "GET" && verb != "HEAD") {
        HttpResponse response = plainError(405, "405 Method Not Allowed");
        // HTTP requires a 405 answer to name the methods that are accepted.
        response.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return response;
    }
    HttpRequest request;
    request.method = verb;
    // The stored target is used because the library hands request() a URL that is already decoded
    // and has lost its query.
    request.target = state ? state->target : QByteArray();
    // The lookup gives null when the field is absent, which QByteArray turns into an empty value.
    request.host = QByteArray(MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST));
    request.peer = state ? state->peer : QByteArray();
    // HTTP/1.1 requires the Host field; the library lets a request without it through.
    if (request.host.isEmpty() && std::strcmp(version, MHD_HTTP_VERSION_1_1) == 0)
        return plainError(400, "400 Bad Request");
    // The whole value must match, port included, so a list holding only localhost:8080 refuses a
    // bare localhost. An empty list turns the check off; otherwise an HTTP/1.0 request without
    // Host ends here too, unless the list has an empty entry.
    if (!allowedHosts.isEmpty() && !allowedHosts.contains(request.host.toLower()))
        return plainError(421, "421 Misdirected Request");
    // An exception must not unwind into the library's C code, so whatever the handler throws
    // becomes a 500.
    try {
        return handler(request);
    } catch (const std::exception &e) {
        qCWarning(lcHttp) << "the handler failed on" << request.target << e.what();
    } catch (...) {
        qCWarning(lcHttp) << "the handler failed on" << request.target;
    }
    return plainError(500, "500 Internal Server Error");
}

// The library calls this repeatedly for one request: MHD_YES with no response queued asks for the
// next call, while MHD_NO makes it drop the connection.
MHD_Result HttpFront::State::request(void *self, MHD_Connection *connection, const char *, const char *method,
    const char *version, const char *, size_t *, void **context)
{
    auto *state = static_cast<State *>(self);
    auto *info = static_cast<Connection *>(*context);
    // The first call comes when the head is whole. GET and HEAD are answered at the second, after
    // the (empty) body: an answer queued before it makes the library close the connection, which is
    // right only for the refused methods, whose body is not read.
    if (info && !info->headSeen) {
        info->headSeen = true;
        // Stops the sweeper's clock, so a slow handler or a long download is not taken for a
        // missing request.
        info->waitingSince = 0;
        if (std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0)
            return MHD_YES;
    }
    const HttpResponse response = state->answer(connection, method, version, info);
    // The body is sent after this function has returned, so it needs a heap copy that outlives the
    // local response.
    auto *body = new QByteArray(response.body);
    MHD_Response *reply = MHD_create_response_from_buffer_with_free_callback_cls(
        size_t(body->size()), body->data(), &freeBody, body);
    // Without a reply nothing would ever call freeBody(), so the copy is deleted here.
    if (!reply) {
        delete body;
        return MHD_NO;
    }
    if (!response.contentType.isEmpty())
        MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.constData());
    for (const auto &[name, value] : response.headers)
        MHD_add_response_header(reply, name.constData(), value.constData());
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), reply);
    // Gives up only this function's reference. A queued reply is kept by the library until it is
    // sent; one that was not queued is freed now, along with its body.
    MHD_destroy_response(reply);
    return queued;
}

// Starts the clock again for the next request on a kept-alive connection.
void HttpFront::State::completed(void *, MHD_Connection *, void **context, MHD_RequestTerminationCode)
{
    if (auto *info = static_cast<Connection *>(*context))
        info->waitingSince = nowMs();
}

void HttpFront::State::log(void *, const char *format, va_list arguments)
{
    char line[512];
    // A longer message is cut to 511 characters and the terminator. The finished line is logged
    // through "%s", so percent signs in it are not read as a format again.
    std::vsnprintf(line, sizeof line, format, arguments);
    qCDebug(lcHttp, "%s", QByteArray(line).trimmed().constData());
}

// Shuts down the connections whose request head is overdue; the library then sees the end of the
// stream and closes them on its own thread.
void HttpFront::State::sweep()
{
    const qint64 timeout = options.requestTimeout.count();
    std::unique_lock lock(mutex);
    while (!stopping) {
        // With no connections there is no deadline to wait for, so the thread sleeps until a first
        // connection or the destructor wakes it, then checks stopping again.
        if (connections.empty()) {
            wake.wait(lock);
            continue;
        }
        const qint64 now = nowMs();
        // The latest useful wake-up: a clock started after this moment cannot run out before now +
        // timeout.
        qint64 next = now + timeout;
        for (Connection *connection : connections) {
            const qint64 since = connection->waitingSince;
            if (since == 0)
                continue;
            // With a timeout of 10000 and now at 50000, a clock started at 39000 has run 11000 and
            // is cut off; one started at 42000 is due at 52000, so the wait below is at most 2000.
            if (now - since >= timeout) {
                // Zero keeps later rounds from shutting the same connection down again while its
                // record awaits the closing notification.
                connection->waitingSince = 0;
                ::shutdown(connection->fd, SHUT_RDWR);
                qCDebug(lcHttp) << "closed a connection from" << connection->peer
                                << "without a whole request";
            } else {
                next = std::min(next, since + timeout);
            }
        }
        // Releases the mutex while waiting, so connections can come and go. An early wake-up only
        // means the deadlines are worked out again.
        wake.wait_for(lock, std::chrono::milliseconds(next - now));
    }
}

HttpFront::HttpFront(Handler handler)
    : m_state(std::make_unique<State>())
{
    m_state->handler = std::move(handler);
}

// The daemon stops first, because its callbacks use the state and its mutex until it has ended.
// The sweeper is joined next, before the state it reads is destroyed.
HttpFront::~HttpFront()
{
    if (m_state->daemon)
        MHD_stop_daemon(m_state->daemon);
    if (m_state->sweeper.joinable()) {
        {
            std::lock_guard lock(m_state->mutex);
            // Set under the mutex; otherwise the notification could fall between the sweeper's
            // check of stopping and its wait, and be lost.
            m_state->stopping = true;
        }
        m_state->wake.notify_one();
        m_state->sweeper.join();
    }
}

// Succeeds at most once per object, as the daemon then stays until destruction; after a failure it
// may be called again. The error pointer may be null.
bool HttpFront::listen(const HttpFrontOptions &options, QString *error)
{
    QString why;
    if (m_state->daemon) {
        why = QStringLiteral("serwer już nasłuchuje na porcie %1").arg(m_state->port);
        if (error)
            *error = why;
        return false;
    }
    bool ipv6 = false;
    quint16 port = 0;
    const int fd = openListenSocket(options, &ipv6, &port, &why);
    if (fd < 0) {
        if (error)
            *error = why;
        return false;
    }
    State &state = *m_state;
    // Everything the callbacks read without a lock is filled in before the daemon starts, since
    // its threads may call them at once.
    state.options = options;
    state.port = port;
    state.allowedHosts.clear();
    // Lower case here matches the lowering of Host in answer(), which makes the comparison ignore
    // case.
    for (const QByteArray &host : options.allowedHosts)
        state.allowedHosts << host.toLower();
    if (options.allowOwnAddress) {
        const QByteArray portText = ':' + QByteArray::number(port);
        state.allowedHosts << (ipv6 ? '[' + options.address + ']' : options.address).toLower() + portText;
        sockaddr_storage bound {};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &length);
        if (isLoopback(reinterpret_cast<sockaddr *>(&bound)))
            state.allowedHosts << "localhost" + portText;
    }
    // With 0 the processor count decides, held between 2 and 16; an unknown count is reported as 0
    // and gives 2.
    const unsigned threads
        = options.threads ? options.threads : std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
    // The library counts its timeout in whole seconds, so this rounds up: 1500 ms gives 2499 /
    // 1000 = 2. The call below passes at least 1, because 0 would mean no timeout.
    const auto timeoutSeconds = unsigned((options.requestTimeout.count() + 999) / 1000);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    if (ipv6)
        flags |= MHD_USE_IPv6;
    // The port argument is 0 because the bound socket is handed over instead. The options are
    // variadic, so each value must already have the type the library reads. The connection limit
    // is shared out among the pool threads, hence at least one for each.
    state.daemon = MHD_start_daemon(flags, 0, &State::accept, &state, &State::request, &state,
        MHD_OPTION_EXTERNAL_LOGGER, &State::log, &state, MHD_OPTION_LISTEN_SOCKET, MHD_socket(fd),
        MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
        std::max(options.connectionLimit, threads), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        options.connectionMemory, MHD_OPTION_CONNECTION_TIMEOUT, std::max(timeoutSeconds, 1u),
        MHD_OPTION_NOTIFY_CONNECTION, &State::notifyConnection, &state, MHD_OPTION_URI_LOG_CALLBACK,
        &State::requestLine, &state, MHD_OPTION_NOTIFY_COMPLETED, &State::completed, &state, MHD_OPTION_END);
    if (!state.daemon) {
        // The library may or may not have closed the socket; a stray descriptor is the lesser harm
        // than closing one that is another's by now.
        state.port = 0;
        why = QStringLiteral("nie można uruchomić serwera HTTP na porcie %1").arg(port);
        if (error)
            *error = why;
        return false;
    }
    // Started last, once nothing can fail any more. A timeout of 0 must not reach sweep(), where
    // every waiting connection would count as overdue at once.
    if (options.requestTimeout.count() > 0)
        state.sweeper = std::thread([&state] { state.sweep(); });
    return true;
}

bool HttpFront::isListening() const
{
    return m_state->daemon != nullptr;
}

// Gives 0 until listen() succeeds, and otherwise the port really bound, even when the system chose
// it.
quint16 HttpFront::port() const
{
    return m_state->port;
}

// Holds the entries in lower case, including those listen() added for the front's own address.
QList<QByteArray> HttpFront::allowedHosts() const
{
    return m_state->allowedHosts;
}

} // namespace rz::server
