#pragma once

#include "RootMode.h"
#include "server/site/SiteContent.h"

#include <QObject>
#include <QTcpServer>
#include <memory>

namespace rz::server {

class ContentServer;

// One root on its own port of 127.0.0.1. The port stays reserved for the whole run by a bound socket
// that never listens; a second socket listens on it while the root is not down, so a down root
// refuses connections and comes back on the same port.
class ServedRoot final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServedRoot)

public:
    ServedRoot(ContentServer &server, int index, const RootSpec &rootSpec, QObject *parent = nullptr);
    ~ServedRoot() override;

    // Reserves the port and listens unless the root is down.
    bool open(QString *error);
    bool setMode(const RootMode &mode, QString *error);

    const RootInfo &info() const { return m_info; }
    const RootMode &mode() const { return m_mode; }
    ContentServer &server() const { return m_server; }
    // The pages of this root: the server's shared sources under the root's path.
    const SiteContent &site() const { return *m_site; }

private:
    bool listen(QString *error);
    void acceptConnections();

    ContentServer &m_server;
    RootInfo m_info;
    RootMode m_mode;
    int m_reservation = -1;
    int m_lock = -1;
    QTcpServer m_listener;
    std::unique_ptr<SiteContent> m_site;
};

} // namespace rz::server
