#pragma once

#include "server/site/HttpRequest.h"
#include "server/site/HttpResponse.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace rz::server {

// How the program's own front listens.
struct LocalFrontOptions
{
    // A request's head must arrive whole within this time after the connection opens; a connection
    // that sends it slower, or sits idle that long, is closed.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
    // Open connections at most; more wait in the listening socket's queue until one closes.
    int connectionLimit = 64;
};

// The HTTP front of the program's local content: GET and HEAD on a free port of 127.0.0.1, answered
// in a thread of its own with Qt Network, which the program has loaded anyway (a server library
// would add its own and its TLS libraries to every start). It answers only requests whose Host is
// its own address ("127.0.0.1:PORT" or "localhost:PORT"; others get 421), one request per
// connection ("Connection: close"). The handler runs on the front's thread, one request at a time,
// so it may wait briefly (a first feed). The destructor stops the thread and closes every connection.
class LocalFront final
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit LocalFront(Handler handler);
    ~LocalFront();
    LocalFront(const LocalFront &) = delete;
    LocalFront &operator=(const LocalFront &) = delete;

    // Binds a free port of 127.0.0.1 and starts answering; false with the reason (Polish) in error.
    bool listen(const LocalFrontOptions &options = {}, QString *error = nullptr);
    // The port bound; 0 when not listening.
    quint16 port() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace rz::server
