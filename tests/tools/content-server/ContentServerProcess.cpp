/*
 * Drives a content-server process through its standard streams: it starts the server, reads the
 * announced addresses line by line, and later sends control commands and reads the replies over
 * the same pipes. start() must have succeeded before the ports, roots or commands mean anything,
 * because it fills the list of addresses that the accessors look up by index. Requests are not
 * seen here directly; they are read back from the log file the server writes. The destructor ends
 * the process.
 */
#include "ContentServerProcess.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace rz::test {

QString ContentServerProcess::executable()
{
    // Without a configured folder the server is looked for in the bin folder next to the one that
    // holds the test program.
    QString dir = binDir();
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return dir + QStringLiteral("/content-server");
}

// The default log path needs the temporary folder, which exists by then because m_dir is declared
// before m_logFile in the class, and members are initialised in the order of their declaration.
ContentServerProcess::ContentServerProcess(const QStringList &rootSpecs, const QString &logFile)
    : m_specs(rootSpecs)
    , m_logFile(logFile.isEmpty() ? m_dir.filePath(QStringLiteral("requests.log")) : logFile)
{
    ensureCoreApplication();
}

ContentServerProcess::~ContentServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks first and kills after three seconds, so the process has ended before the temporary
    // folder with its log is removed.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool ContentServerProcess::start(QString *error)
{
    QStringList arguments { QStringLiteral("--exit-with-parent"), QStringLiteral("--log"), m_logFile };
    for (const QString &rootSpec : std::as_const(m_specs))
        arguments << QStringLiteral("--root") << rootSpec;
    // Keeps error messages out of standard output, where a stray line would mix with the
    // announcements and replies read there.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(executable(), arguments);
    // Returns false so that callers can write "return fail(...)"; it adds what the server has said
    // on standard error so far.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why + QStringLiteral(" (stderr: ") + QString::fromUtf8(m_process.readAllStandardError())
                + u')';
        return false;
    };
    if (!m_process.waitForStarted(5000))
        return fail(QStringLiteral("content-server did not start from ") + executable());
    // The server prints "root INDEX ADDRESS" lines and then "ready". The ten seconds count anew
    // for each line.
    for (;;) {
        const QString line = readLine(10000);
        if (line.isNull())
            return fail(QStringLiteral("content-server did not become ready"));
        // The counts must agree, since an index into m_roots is taken as the index of the setting
        // in m_specs.
        if (line == u"ready")
            return m_roots.size() == m_specs.size() || fail(QStringLiteral("wrong number of roots"));
        const QStringList words = line.split(u' ');
        if (words.size() >= 3 && words.at(0) == u"root")
            m_roots << words.at(2);
    }
}

// Returns the next whole line without its line end, or a null string when none came in time or the
// process ended.
QString ContentServerProcess::readLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        // Data may arrive without a line end, so the wait repeats with the time that is left. At
        // least 1 ms is passed on, and a line that arrived just as the process ended is still
        // returned.
        if (m_process.state() != QProcess::Running || deadline.hasExpired()
            || !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QString();
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

quint16 ContentServerProcess::port(int root) const
{
    const QString address = m_roots.value(root);
    const qsizetype colon = address.indexOf(u':');
    const qsizetype slash = address.indexOf(u'/');
    return quint16(address.mid(colon + 1, slash - colon - 1).toUInt());
}

QString ContentServerProcess::root(int root) const
{
    return m_roots.value(root);
}

QString ContentServerProcess::serversVariable() const
{
    return m_roots.join(u',');
}

QString ContentServerProcess::command(const QString &line)
{
    m_process.write((line + u'\n').toUtf8());
    m_process.waitForBytesWritten(3000);
    // Skips other output until a line that starts with ok or error; a null line ends the wait, so
    // the caller gets an empty reply.
    for (;;) {
        const QString reply = readLine(5000);
        if (reply.isNull() || reply.startsWith(u"ok") || reply.startsWith(u"error"))
            return reply;
    }
}

QStringList ContentServerProcess::requestLog() const
{
    QFile file(m_logFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList ContentServerProcess::requestTargets(int root) const
{
    QStringList targets;
    // The space after the number keeps root 1 from also matching root 10.
    const QString prefix = QStringLiteral("request %1 ").arg(root);
    for (const QString &line : requestLog()) {
        if (line.startsWith(prefix))
            targets << line.section(u' ', 4);
    }
    return targets;
}

} // namespace rz::test
