#pragma once

#include "server/site/HttpRequest.h"
#include "server/site/HttpResponse.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace rz::server {

// How an HTTP front listens and what it holds per client.
struct HttpFrontOptions
{
    // An IPv4 or IPv6 address ("127.0.0.1", "0.0.0.0", "::1", "::") and a port; port 0 picks a free one.
    QByteArray address = "127.0.0.1";
    quint16 port = 0;
    // Host header values served (compared without letter case, e.g. "127.0.0.1:8700"); requests
    // naming another host get 421. Empty: any Host is served.
    QList<QByteArray> allowedHosts;
    // Adds "ADDRESS:PORT" and, on a loopback address, "localhost:PORT" with the port actually bound
    // to allowedHosts, so a front on a free port answers only requests for its own address.
    bool allowOwnAddress = false;
    // Open connections at most; more wait in the listening socket's queue until one closes.
    unsigned connectionLimit = 1024;
    // Open connections per peer address at most (0: no limit). Loopback peers are not counted: behind
    // a reverse proxy on the same machine every client comes from there.
    unsigned perAddressLimit = 0;
    // Memory of one connection, which holds the request line and header fields; a request that does
    // not fit gets 414 or 431 and the connection is closed.
    size_t connectionMemory = 32 * 1024;
    // A request's head must arrive whole within this time after the connection opens or the previous
    // answer went out; a connection that sends it slower, or sits idle that long, is closed.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
    // Threads that serve connections (0: one per processor, at least 2 and at most 16).
    unsigned threads = 0;
};

// An HTTP/1.1 server for GET and HEAD on libmicrohttpd: a fixed pool of threads, each waiting on
// its own epoll set for its share of the connections, calls the handler for every request whose
// head arrived whole. Other methods get 405 without the handler. The handler runs on those threads,
// so it must be thread-safe, and while it waits the other connections of its thread wait too: it
// should answer from memory and wait only briefly. An exception it throws becomes a 500 answer.
// Keep-alive and HEAD (the head of the GET answer without its body) are the library's. The
// destructor stops the threads and closes every connection.
class HttpFront final
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit HttpFront(Handler handler);
    ~HttpFront();
    HttpFront(const HttpFront &) = delete;
    HttpFront &operator=(const HttpFront &) = delete;

    // Binds, listens and starts serving. On failure returns false and says why in error (Polish), for
    // example when the port is taken; a front that listens already is left as it is.
    bool listen(const HttpFrontOptions &options, QString *error = nullptr);
    bool isListening() const;
    // The port bound (the one picked for port 0); 0 when not listening.
    quint16 port() const;
    // The Host header values served; empty when any Host is.
    QList<QByteArray> allowedHosts() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace rz::server
