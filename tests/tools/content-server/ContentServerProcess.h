#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace rz::test {

// Runs build/bin/content-server for a test: roots on free ports of 127.0.0.1, the request log in a
// temporary file, control commands over the server's standard input. The server ends with the
// object (and with the test process, should that die first).
class ContentServerProcess final
{
public:
    // One root per setting, as content-server --root takes it: "0", "0/dir/", "0:down", "0:slow=300".
    // The request log goes to logFile, or to a file of the server's own when none is named.
    explicit ContentServerProcess(const QStringList &rootSpecs, const QString &logFile = QString());
    ~ContentServerProcess();
    ContentServerProcess(const ContentServerProcess &) = delete;
    ContentServerProcess &operator=(const ContentServerProcess &) = delete;

    // Starts the server and waits until it serves; false (with the reason) if it did not start.
    bool start(QString *error = nullptr);

    quint16 port(int root) const;
    // The root as the program names it, "127.0.0.1:PORT/" or "127.0.0.1:PORT/dir/".
    QString root(int root) const;
    // The value for ROZBUDZIK_SERVERS: every root, comma-separated, in order.
    QString serversVariable() const;

    // Sends a control command ("mode 1 down", "mode 1 ok", "status") and returns the reply's first
    // line ("ok mode 1 down" or "error ..."), empty when none came.
    QString command(const QString &line);
    // Lines of the request log so far: "request ROOT PORT METHOD TARGET".
    QStringList requestLog() const;
    // Only the requests' targets of one root, in order.
    QStringList requestTargets(int root) const;

    QProcess &process() { return m_process; }

    // Path of the content-server executable.
    static QString executable();
    // A port of 127.0.0.1 that refuses connections for as long as this server runs: the port of
    // a root started with the setting "0:down" (reserved by the server, never listening).
    quint16 refusingPort(int root) const { return port(root); }

private:
    QString readLine(int timeoutMs);

    QStringList m_specs;
    QTemporaryDir m_dir;
    QString m_logFile;
    QProcess m_process;
    QStringList m_roots;
};

} // namespace rz::test
