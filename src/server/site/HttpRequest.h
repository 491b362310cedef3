#pragma once

#include <QByteArray>

namespace rz::server {

// One request as the HTTP front hands it to its handler: the method, the target exactly as the
// request line sent it (path and query, not decoded), the Host header field (empty without one) and
// the address of the peer that sent it ("127.0.0.1", "::1"; a reverse proxy's own address when
// behind one).
struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QByteArray host;
    QByteArray peer;
};

} // namespace rz::server
