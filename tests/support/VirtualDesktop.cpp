/*
 * Runs programs on a private X server and drives them from outside. A test first asks whether the
 * tools are there, then starts the server, gives its environment to the program, and acts on the
 * windows through xdotool. Each xdotool call is a process of its own that blocks until it ends, so
 * the pointer, the focus and held buttons live in the X server between calls. The probe for PID
 * namespaces and the isolated start share one argument list, so what was probed is what runs.
 */
#include "VirtualDesktop.h"

#include "core/app/SettingsRecord.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace rz::test {

namespace {

// The forked child is the first process of a new PID namespace with its own /proc, so it sees only
// processes started in there. When unshare dies, the child is killed, and the rest of the
// namespace goes with it.
const QStringList isolation { QStringLiteral("--kill-child"), QStringLiteral("--pid"),
    QStringLiteral("--fork"), QStringLiteral("--mount-proc") };

} // namespace

QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

bool pidNamespaceAvailable()
{
    const QString unshare = findTool(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return false;
    QProcess probe;
    // Finding unshare is not enough: the kernel may refuse the namespace to this user, so a
    // harmless command is really run in one.
    probe.start(unshare, isolation + QStringList { QStringLiteral("true") });
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

void startIsolated(QProcess &process, const QString &program, const QStringList &arguments)
{
    // The process object holds unshare, so its process id is not that of the program.
    process.start(findTool(QStringLiteral("unshare")), isolation + QStringList { program } + arguments);
}

bool pollUntil(const std::function<bool()> &condition, int timeoutMs, int intervalMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once and once more after
    // the last sleep. With a timeout of 100 and an interval of 40 it is tested at about 0, 40, 80
    // and 120 ms.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(ulong(intervalMs));
    }
    return true;
}

VirtualDisplay::VirtualDisplay(QSize screen)
{
    // Only the error output is passed on; standard output has to stay readable here, as the
    // display number comes through it.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(findTool(QStringLiteral("Xvfb")),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    if (!m_server.waitForStarted(5000))
        return;
    // The server writes its display number once it accepts clients.
    const QDeadlineTimer deadline(10000);
    // Waits for a whole line, so that half a number is not taken, and gives up early when the
    // server exits.
    while (!m_server.canReadLine() && !deadline.hasExpired() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(200);
    const QByteArray line = m_server.readLine().trimmed();
    if (!line.isEmpty())
        m_display = QStringLiteral(":") + QString::fromLatin1(line);
}

VirtualDisplay::~VirtualDisplay()
{
    // A polite end first lets the server remove its lock file and socket.
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QProcessEnvironment VirtualDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Keeps a Qt program on this display even when the tests run in a Wayland session.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString desktopTestMissing(const QString &program, const QStringList &tools)
{
    if (!QFileInfo(program).isExecutable())
        return QFileInfo(program).fileName() + QStringLiteral(" not built");
    for (const QString &tool : tools) {
        if (findTool(tool).isEmpty())
            return QStringLiteral("needs ") + tool;
    }
    // Last, because it starts a process while the checks above only look at files.
    if (!pidNamespaceAvailable())
        return QStringLiteral("no PID namespace here: the program would see other users' schedulers");
    return {};
}

Xdotool::Xdotool(QString display)
    : m_display(std::move(display))
{
}

bool Xdotool::run(const QStringList &arguments, QByteArray *output) const
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    xdotool.setProcessEnvironment(env);
    xdotool.start(findTool(QStringLiteral("xdotool")), arguments);
    if (!xdotool.waitForFinished(10000)) {
        xdotool.kill();
        xdotool.waitForFinished(1000);
        return false;
    }
    // Filled also when xdotool reports failure, but left untouched after a timeout.
    if (output)
        *output = xdotool.readAllStandardOutput();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList Xdotool::visibleWindows(const QString &titlePattern) const
{
    QByteArray output;
    // The result is ignored: no match and a failed search both end as an empty list.
    run({ QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern },
        &output);
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

QString Xdotool::title(const QString &window) const
{
    QByteArray output;
    if (!run({ QStringLiteral("getwindowname"), window }, &output))
        return {};
    return QString::fromUtf8(output).trimmed();
}

std::optional<QRect> Xdotool::geometry(const QString &window) const
{
    QByteArray output;
    if (!run({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window }, &output))
        return std::nullopt;
    // Lines "X=…", "Y=…", "WIDTH=…", "HEIGHT=…".
    int values[4] = { -1, -1, -1, -1 };
    const char *names[4] = { "X=", "Y=", "WIDTH=", "HEIGHT=" };
    for (const QByteArray &line : output.split('\n')) {
        for (int i = 0; i < 4; ++i) {
            if (line.startsWith(names[i]))
                values[i] = line.mid(int(qstrlen(names[i]))).toInt();
        }
    }
    // Only the size tells whether the answer was complete, since a window's position may rightly
    // be negative.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QSize Xdotool::screenSize() const
{
    QByteArray output;
    if (!run({ QStringLiteral("getdisplaygeometry") }, &output))
        return {};
    const QList<QByteArray> words = output.simplified().split(' ');
    return words.size() == 2 ? QSize(words[0].toInt(), words[1].toInt()) : QSize();
}

bool Xdotool::click(QPoint at) const
{
    return run({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

bool Xdotool::tap(QPoint at) const
{
    return run({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1") });
}

bool Xdotool::moveTo(QPoint at) const
{
    return run({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()) });
}

bool Xdotool::press() const
{
    // The button stays down after xdotool exits, so a drag is press(), moveTo(), release().
    return run({ QStringLiteral("mousedown"), QStringLiteral("1") });
}

bool Xdotool::release() const
{
    return run({ QStringLiteral("mouseup"), QStringLiteral("1") });
}

bool Xdotool::focus(const QString &window) const
{
    return run({ QStringLiteral("windowfocus"), window });
}

bool Xdotool::type(const QString &text) const
{
    // The "--" lets text that begins with a dash be typed instead of read as an option.
    return run({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
        QStringLiteral("--"), text });
}

bool Xdotool::key(const QString &keys) const
{
    return run({ QStringLiteral("key"), keys });
}

QByteArray settingsShownOnItsPage()
{
    SettingsRecord settings;
    settings.setVersion(SettingsRecord::CurrentVersion);
    settings.setFirstRunDate(45000.0);
    settings.setAutoShow(true);
    settings.setNewsName(SettingsRecord::defaultNewsName());
    settings.setNewsIndex(1);
    return settings.toBytes();
}

} // namespace rz::test
