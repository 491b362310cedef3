#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace rz {

// Where the source list of a server root is asked for.
struct NewsAddress
{
    // The root's text before its first "/" (with the port, when the root carries one).
    QString newsHost;
    // The root's text from its first "/" on, without a final "/"; empty for "host/".
    QString newsPath;
    // The root is an https:// one: the list comes over TLS too (the scheme is not in newsHost).
    bool tls = false;
};

// The host and port a socket connects to.
struct NewsEndpoint
{
    QString hostName;
    quint16 port = 80;
    bool tls = false;
};

NewsAddress splitNewsRoot(const QString &root);
// The host name and port in newsHost (port 80 when it names none, 443 over TLS); nothing when it
// names no host or a port out of range.
std::optional<NewsEndpoint> newsEndpoint(const NewsAddress &address);
// The request for the source list, as the servers know it. Its Host field is newsHost as the root
// writes it, so a root on another port than 80 names that port, as HTTP/1.1 asks.
QByteArray newsRequest(const NewsAddress &address);

} // namespace rz
