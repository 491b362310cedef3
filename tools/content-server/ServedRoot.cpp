#include "ServedRoot.h"

#include "ClientConnection.h"
#include "ContentServer.h"

#include <QTcpSocket>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rz::server {

ServedRoot::ServedRoot(ContentServer &server, int index, const RootSpec &rootSpec, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_mode(rootSpec.mode)
{
    m_info.index = index;
    m_info.port = rootSpec.port;
    m_info.prefix = rootSpec.prefix;
    connect(&m_listener, &QTcpServer::newConnection, this, &ServedRoot::acceptConnections);
}

ServedRoot::~ServedRoot()
{
    m_listener.close();
    if (m_reservation >= 0)
        ::close(m_reservation);
    if (m_lock >= 0)
        ::close(m_lock);
}

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool ServedRoot::open(QString *error)
{
    // The reservation and the listener share the port through SO_REUSEPORT; other programs (which
    // bind with SO_REUSEADDR or nothing) cannot take it, listening or not, and a port picked by the
    // system for someone else never is ours. Only a listening socket receives connections, so while
    // the listener is closed the port refuses them.
    const int on = 1;
    m_reservation = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(m_info.port);
    socklen_t length = sizeof address;
    if (m_reservation < 0 || ::setsockopt(m_reservation, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0
        || ::bind(m_reservation, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(m_reservation, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        *error
            = QStringLiteral("cannot reserve port %1 on 127.0.0.1: %2").arg(m_info.port).arg(systemError());
        return false;
    }
    m_info.port = ntohs(address.sin_port);
    m_site = m_server.makeSite(m_info);

    // Another content-server of the same user could share the port the same way: a lock named after
    // the port (an abstract local socket, gone with the process) keeps it out.
    m_lock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un lockAddress {};
    lockAddress.sun_family = AF_UNIX;
    const QByteArray name = "rozbudzik-content-server:" + QByteArray::number(m_info.port);
    std::memcpy(lockAddress.sun_path + 1, name.constData(), size_t(name.size()));
    const auto lockLength = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (m_lock < 0 || ::bind(m_lock, reinterpret_cast<sockaddr *>(&lockAddress), lockLength) != 0) {
        *error = QStringLiteral("cannot reserve port %1 on 127.0.0.1: another content-server serves it")
                     .arg(m_info.port);
        return false;
    }
    return m_mode.down || listen(error);
}

bool ServedRoot::listen(QString *error)
{
    if (m_listener.isListening())
        return true;
    const int on = 1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_in address = loopback(m_info.port);
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(fd, 128) != 0 || !m_listener.setSocketDescriptor(fd)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(m_info.port).arg(systemError());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

bool ServedRoot::setMode(const RootMode &mode, QString *error)
{
    if (mode.down)
        m_listener.close(); // connections already accepted go on
    else if (!listen(error))
        return false;
    m_mode = mode;
    return true;
}

void ServedRoot::acceptConnections()
{
    while (QTcpSocket *socket = m_listener.nextPendingConnection())
        new ClientConnection(socket, *this);
}

} // namespace rz::server
