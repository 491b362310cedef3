#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rz {

// The root the program builds its addresses on, for a server address as the user or
// ROZBUDZIK_SERVERS writes it ("host[:port][/path]", or an http:// or https:// URL):
// "host[:port]/path/" for plain HTTP (the scheme dropped), "https://host[:port]/path/" for TLS.
// Nothing when it is no such address: no host, a bad port, another scheme, a user name, a query or
// a fragment, blanks inside.
std::optional<QString> serverRootFromAddress(const QString &address);

// Which content servers the program tries, in order: the roots ROZBUDZIK_SERVERS names, else the
// servers the configuration names, else the program's local content in all three places.
class ServerChoice final
{
public:
    static constexpr int Places = 3;

    // The addresses the configuration names, as they were typed. Only the first Places that are
    // addresses count.
    void setNamedServers(const QStringList &addresses) { m_named = addresses; }
    const QStringList &namedServers() const { return m_named; }
    // Roots that take the place of the named servers (ROZBUDZIK_SERVERS); none: the named ones hold.
    void setEnvironmentRoots(const QStringList &roots) { m_environment = roots; }
    bool environmentOverrides() const { return !m_environment.isEmpty(); }
    // The root of the local content, "127.0.0.1:PORT/", once it serves.
    void setLocalContentRoot(const QString &root) { m_localRoot = root; }
    const QString &localContentRoot() const { return m_localRoot; }

    // Whether the local content takes the places: neither ROZBUDZIK_SERVERS nor the configuration
    // names a server.
    bool usesLocalContent() const;

    // The roots tried, in order. The local content's places are empty while its root is unknown.
    QStringList roots() const;

private:
    // The roots of the named servers that are addresses, at most Places of them.
    QStringList namedRoots() const;

    QStringList m_named;
    QStringList m_environment;
    QString m_localRoot;
};

// The roots in ROZBUDZIK_SERVERS: comma-separated addresses, blanks around them ignored, what is no
// address left out. None when the variable is unset or names no address.
QStringList environmentServerRoots();

// The servers file: one address a line, UTF-8, blank lines ignored. A missing file names none. A
// file that is there but cannot be read (no permission, a folder or a pipe in its place, which is
// not waited on) gives nothing, with the reason in *error (may be null).
std::optional<QStringList> readServersFile(const QString &path, QString *error = nullptr);
// Writes the addresses one a line through the program's save helper; false with the reason when
// the file cannot be written (the old one stays whole).
bool writeServersFile(const QString &path, const QStringList &addresses, QString *error = nullptr);

} // namespace rz
