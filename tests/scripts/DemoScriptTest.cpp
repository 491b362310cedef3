// scripts/demo.sh as a user runs it on a machine without a display: it starts the demo server, an
// Xvfb and the program in a profile of its own, the program on the content it serves itself with
// the news from the demo server's feed. Ended with SIGTERM, it leaves no process of its
// own behind, has written nothing outside the profile (not in the home folder, not in the XDG
// folders it was given, not in the temporary folder) and has not touched the user's own scheduler,
// which the program's exit tasks end when they can see it.
#include "TestEnvironment.h"
#include "UserScheduler.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The processes whose environment holds the marker: the script and everything it started.
QList<qint64> processesWith(const QByteArray &marker)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            found << pid;
    }
    return found;
}

QStringList entriesBelow(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    return entries;
}

// Why the demo cannot start the program in a PID namespace here, as root or through a user
// namespace (the two ways scripts/demo.sh tries); empty when it can. Without one, the program's exit
// tasks would end the user's own scheduler, which is what the test checks they never do.
QString whyNoPidNamespace()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        return QStringLiteral("no unshare");
    QString why;
    for (const QStringList &user :
        { QStringList {}, QStringList { QStringLiteral("--user"), QStringLiteral("--map-current-user") } }) {
        QProcess probe;
        probe.start(unshare,
            user
                + QStringList { QStringLiteral("--pid"), QStringLiteral("--fork"),
                    QStringLiteral("--mount-proc"), QStringLiteral("true") });
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return {};
        why = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    }
    return why;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}

TEST(DemoScript, EndedBySigtermLeavesNoProcessAndWritesOnlyIntoItsProfile)
{
    const QString bin = rz::test::binDir();
    for (const char *program : { "rozbudzik", "content-server", "startplan" }) {
        if (!QFileInfo(bin + u'/' + QLatin1String(program)).isExecutable())
            GTEST_SKIP() << program << " not built";
    }
    for (const char *tool : { "Xvfb", "xauth", "setsid" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " missing (scripts/deps.sh installs it)";
    }
    if (const QString why = whyNoPidNamespace(); !why.isEmpty())
        GTEST_SKIP() << "the demo gets no PID namespace of its own here: " << why.toStdString();

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QStringList outside = { QStringLiteral("home"), QStringLiteral("config"), QStringLiteral("data"),
        QStringLiteral("cache"), QStringLiteral("state"), QStringLiteral("tmp") };
    for (const QString &folder : outside)
        ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
    const QString profile = root.filePath(QStringLiteral("profile"));
    const QString log = root.filePath(QStringLiteral("requests.log"));
    const QByteArray marker = "ROZBUDZIK_DEMO_TEST=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variable :
        { "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM" })
        env.remove(QString::fromLatin1(variable));
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("ROZBUDZIK_DEMO_PROFILE"), profile);
    env.insert(QStringLiteral("ROZBUDZIK_DEMO_BIN"), bin);
    env.insert(QStringLiteral("ROZBUDZIK_DEMO_LOG"), log);
    const qsizetype equals = marker.indexOf('=');
    env.insert(QString::fromLatin1(marker.left(equals)), QString::fromLatin1(marker.mid(equals + 1)));

    // The user's own scheduler, in the test's folders, without the demo's marker.
    rz::test::UserScheduler scheduler;
    QProcessEnvironment schedulerEnv = env;
    schedulerEnv.remove(QString::fromLatin1(marker.left(equals)));
    ASSERT_TRUE(scheduler.start(bin, schedulerEnv, root.filePath(QStringLiteral("session"))));

    QProcess demo;
    // The program's diagnostics say when its first page is ready.
    const QString output = root.filePath(QStringLiteral("demo.out"));
    QProcessEnvironment demoEnv = env;
    demoEnv.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("rozbudzik.page.info=true"));
    demo.setProcessEnvironment(demoEnv);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.setStandardOutputFile(output);
    demo.start(QStringLiteral("bash"), { QStringLiteral(ROZBUDZIK_SOURCE_DIR "/scripts/demo.sh") });
    ASSERT_TRUE(demo.waitForStarted(10000));

    // Up when the program's first page, which its own content served, is ready.
    const bool ready = waitFor(
        [&] {
            QFile file(output);
            return (file.open(QIODevice::ReadOnly) && file.readAll().contains("rozbudzik.page: page ready"))
                || demo.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_EQ(demo.state(), QProcess::Running)
        << "the demo ended by itself: " << rz::test::readFile(output).toStdString();
    EXPECT_TRUE(ready) << "no page within a minute: " << rz::test::readFile(output).toStdString();
    EXPECT_TRUE(rz::test::readFile(profile + QStringLiteral("/config/rozbudzik/news.opml"))
                    .contains("/rss/wiadomosci.xml"))
        << "the demo's feed is the profile's news source";
    const QList<qint64> running = processesWith(marker);
    EXPECT_GE(running.size(), 4) << "the script, the server, the Xvfb and the program";

    demo.terminate(); // SIGTERM
    ASSERT_TRUE(demo.waitForFinished(30000)) << "the script did not end";
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 143);

    // The script waits for what it stops; a moment for processes the system is still tearing down.
    waitFor([&] { return processesWith(marker).isEmpty(); }, 3000);
    const QList<qint64> left = processesWith(marker);
    for (const qint64 pid : left) {
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        ADD_FAILURE() << "left running: " << pid << " " << exe.toStdString();
        ::kill(pid_t(pid), SIGKILL);
    }

    for (const QString &folder : outside)
        EXPECT_EQ(entriesBelow(root.filePath(folder)).join(u' ').toStdString(), "") << folder.toStdString();
    EXPECT_TRUE(QFileInfo(profile + QStringLiteral("/config/Kalmora/QX/Config")).isFile())
        << "the program keeps its settings in the profile";
    EXPECT_TRUE(QFileInfo(profile + QStringLiteral("/config/autostart/rozbudzik.desktop")).isFile())
        << "the program ran its exit tasks";
    std::string whyEnded;
    EXPECT_TRUE(scheduler.stillRunning(&whyEnded)) << "the demo ended the user's own scheduler: " << whyEnded;
}

} // namespace
