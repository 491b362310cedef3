/*
 * Runs the programs of a benchmark and times how long one takes to show its page. DemoServer
 * starts the content server and learns its address, BenchHome turns that address into an
 * environment with separate settings, and NamespacedProgram starts the measured program with it in
 * a process namespace of its own. The clock starts with the launch, and waitForPageReady() reads
 * it when the program reports its page on standard error. Settings must be written before the
 * program starts, and the server must outlive it.
 */
#include "BenchPrograms.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>

namespace rz::bench {

DemoServer::~DemoServer()
{
    // Asks first and kills after 5 seconds; the last wait collects the killed process, so that it
    // is gone before m_process is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool DemoServer::start(const QString &program)
{
    m_process.start(
        program, { QStringLiteral("--root"), QStringLiteral("0"), QStringLiteral("--exit-with-parent") });
    QByteArray out;
    // The output is collected because "ready" may arrive split over two reads. The 5 seconds apply
    // to each wait, and the loop also ends when the server exits.
    while (m_process.waitForReadyRead(5000)) {
        out += m_process.readAllStandardOutput();
        if (out.contains("ready\n"))
            break;
    }
    // The address is the third word of a "root" line. Without such a line m_root stays empty and
    // the start counts as failed.
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("root "))
            m_root = QString::fromLatin1(line.split(' ').value(2));
    }
    return !m_root.isEmpty();
}

QString DemoServer::firstPageUrl() const
{
    // The query follows the root directly, so the root has to end with a slash.
    return QStringLiteral("http://") + m_root
        + QStringLiteral("?p=humour&version=30&giud=00000000000000000000000000000000&style=&ni=1&ft=1");
}

BenchHome::BenchHome(const QString &serverRoot)
    : m_env(QProcessEnvironment::systemEnvironment())
{
    m_env.insert(QStringLiteral("HOME"), path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/config"));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/data"));
    m_env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // This value and the platform below are only defaults: what the caller has set stays in force.
    if (!m_env.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")))
        m_env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    if (!m_env.contains(QStringLiteral("DISPLAY")) && !m_env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), serverRoot);
    // The program says "page ready" through its page-loading log category.
    m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("rozbudzik.page.info=true"));
}

bool BenchHome::writeSettings(bool autoShow) const
{
    // Unset bytes stay zero; the offsets are positions in the 157-byte record and must match the
    // program's own layout.
    QByteArray record(157, '\0');
    record[0] = 30; // Version
    record[17] = 1; // StartAuto
    record[18] = 1; // StartWindows
    record[153] = autoShow ? 1 : 0; // AutoShow
    const QString folder = path() + QStringLiteral("/config/Kalmora/QX");
    QFile file(folder + QStringLiteral("/Config"));
    // The order matters: the folder must exist before the file can be opened. A short write counts
    // as failure.
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
}

NamespacedProgram::~NamespacedProgram()
{
    stop();
}

void NamespacedProgram::start(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    m_unshare.setProcessEnvironment(env);
    m_unshare.setStandardOutputFile(QProcess::nullDevice());
    // The ready line comes on standard error: waiting on the default channel (standard output, sent
    // to /dev/null) would only ever time out, and every figure would be rounded up to the wait's step.
    m_unshare.setReadChannel(QProcess::StandardError);
    // Started before the process, so the figure includes the launch of unshare and of the program.
    m_clock.start();
    m_unshare.start(QStringLiteral("unshare"),
        QStringList { QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
            QStringLiteral("--kill-child"), program }
            + arguments);
}

double NamespacedProgram::waitForPageReady(int timeoutMs)
{
    QByteArray seen;
    // The timeout counts from start(), not from this call. Output is collected because the message
    // may come in pieces.
    while (m_clock.elapsed() < timeoutMs && m_unshare.state() != QProcess::NotRunning) {
        m_unshare.waitForReadyRead(50);
        seen += m_unshare.readAllStandardError();
        if (seen.contains("page ready"))
            return double(m_clock.nsecsElapsed()) / 1e6;
    }
    return -1;
}

void NamespacedProgram::idle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Reading on keeps the program's messages from piling up during the pause.
    while (clock.elapsed() < ms && m_unshare.state() != QProcess::NotRunning) {
        m_unshare.waitForReadyRead(int(std::min<qint64>(1000, ms - clock.elapsed())));
        m_unshare.readAllStandardError();
    }
    // If the program ends early, the rest of the time is slept, so the pause keeps its length.
    if (m_unshare.state() == QProcess::NotRunning)
        QThread::msleep(ulong(std::max<qint64>(0, ms - clock.elapsed())));
}

qint64 NamespacedProgram::pid()
{
    // Once found, the number is kept; 0 means not known yet.
    if (m_pid != 0 || m_unshare.state() != QProcess::Running)
        return m_pid;
    // unshare's only child is the program.
    const qint64 parent = m_unshare.processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (children.open(QIODevice::ReadOnly))
        m_pid = children.readAll().trimmed().split(' ').value(0).toLongLong();
    return m_pid;
}

void NamespacedProgram::stop()
{
    if (m_unshare.state() == QProcess::NotRunning)
        return;
    // The first process of a namespace takes SIGTERM only when it handles it (rozbudzik and the bare
    // view do); SIGKILL always ends it, and with it the whole namespace.
    const qint64 program = pid();
    // The number was read before any signal is sent, because the list of children loses the
    // program once it ends.
    if (program > 0)
        ::kill(pid_t(program), SIGTERM);
    if (!m_unshare.waitForFinished(3000) && program > 0)
        ::kill(pid_t(program), SIGKILL);
    if (!m_unshare.waitForFinished(5000))
        m_unshare.kill(); // --kill-child ends the program with it
    m_unshare.waitForFinished(5000);
}

} // namespace rz::bench
