#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace rz::bench {

// The project's demo content server with one root on a free port; ends with this object (and with
// the benchmark, should that die first).
class DemoServer final
{
public:
    ~DemoServer();
    // Starts the server; false when it did not come up.
    bool start(const QString &program);
    // "127.0.0.1:PORT/"
    QString root() const { return m_root; }
    // The page the program asks for first, with a query of the same length.
    QString firstPageUrl() const;

private:
    QProcess m_process;
    QString m_root;
};

// A temporary home with XDG folders for the programs under test, and their environment: WebEngine
// as root without GPU, offscreen unless a display is set, the demo server's root, and the
// program's "page ready" log line switched on.
class BenchHome final
{
public:
    explicit BenchHome(const QString &serverRoot);
    QString path() const { return m_dir.path(); }
    const QProcessEnvironment &environment() const { return m_env; }
    // Writes the settings record: version 30, start with the system, and AutoShow as given (the
    // window shows itself once the page is ready).
    bool writeSettings(bool autoShow) const;

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

// A program under test, run as the first process of a PID namespace of its own (unshare): the exit
// tasks of rozbudzik end every scheduler of the same user they can see in /proc, and in there they
// see only the program's own processes. Ended with SIGTERM, as at the session's end.
class NamespacedProgram final
{
public:
    ~NamespacedProgram();
    void start(const QString &program, const QStringList &arguments, const QProcessEnvironment &env);
    // Waits for "page ready" on standard error; milliseconds since start, or -1.
    double waitForPageReady(int timeoutMs);
    // Waits, reading away what the program writes so that it never blocks on a full pipe.
    void idle(int ms);
    // The program's own process id (outside the namespace); 0 when it is not running.
    qint64 pid();
    void stop();

private:
    QProcess m_unshare;
    QElapsedTimer m_clock;
    qint64 m_pid = 0;
};

} // namespace rz::bench
