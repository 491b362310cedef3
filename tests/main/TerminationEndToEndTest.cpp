// Runs the real program with its window (offscreen, against the demo content server) and asks it
// to end the way a logout, a service manager, Ctrl-C or a closed terminal does: it must end at
// once, as its "&Exit" does, with its exit tasks.
#include "ContentServerProcess.h"
#include "TestEnvironment.h"
#include "VirtualDesktop.h"
#include "core/app/SettingsRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

using namespace rz;

namespace {

// The first child of a process: the program that unshare started.
qint64 childOf(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toLongLong();
}

// The version byte of the stored settings record, -1 when there is none.
int storedVersion(const QString &config)
{
    const QByteArray record = test::readFile(config);
    return record.isEmpty() ? -1 : int(uchar(record.at(0)));
}

// Starts the program against the demo server in a PID namespace of its own (its exit tasks end
// every scheduler they can see) with the given logging rules, and reads its output until it holds
// marker, the program ends or a minute passes; returns the output read.
QByteArray startAndWaitFor(QProcess &process, const QString &program,
    const test::ContentServerProcess &server, const QString &loggingRules, const QByteArray &marker)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), server.serversVariable());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    test::startIsolated(process, program);
    if (!process.waitForStarted(10000))
        return {};
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains(marker) && waited.elapsed() < 60000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        output += process.readAll();
    }
    return output;
}

// The built program and the demo server it loads its pages from.
class TerminationEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "rozbudzik not built";
        if (!test::pidNamespaceAvailable())
            GTEST_SKIP() << "no PID namespace here: the program would end other users' schedulers";
        test::ensureCoreApplication();
        server.emplace(QStringList { QStringLiteral("0") });
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
    }

    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    std::optional<test::ContentServerProcess> server;
};

TEST_F(TerminationEndToEnd, SignalsEndTheProgramAsItsExitDoes)
{

    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        test::ScopedHome home;
        QProcess process;
        const QByteArray output = startAndWaitFor(
            process, program, *server, QStringLiteral("rozbudzik.page.info=true"), "page ready");
        ASSERT_TRUE(output.contains("page ready")) << output.constData();
        const QString config = home.configHome() + QStringLiteral("/Kalmora/QX/Config");
        // A first start writes its new record with version 0; the exit tasks store version 30.
        ASSERT_EQ(storedVersion(config), 0);

        const qint64 pid = childOf(process.processId());
        ASSERT_GT(pid, 0);
        QElapsedTimer waited;
        waited.start();
        ASSERT_EQ(::kill(pid_t(pid), signal), 0);
        ASSERT_TRUE(process.waitForFinished(10000)) << "signal " << signal;
        EXPECT_LT(waited.elapsed(), 10000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(process.exitCode(), 0) << "signal " << signal << process.readAll().constData();
        EXPECT_EQ(storedVersion(config), SettingsRecord::CurrentVersion) << "signal " << signal;
    }
}

// Asked to end while a box of the start is open (the program waits for the user there, as at a
// logon with nobody at the screen): the box closes, the exit tasks run (the settings stored with
// the version of a normal end, the autostart entry written) and the program ends with code 0.
TEST_F(TerminationEndToEnd, ASignalWhileABoxOfTheStartIsOpenEndsTheProgramWithItsExitTasks)
{

    const struct
    {
        const char *what;
        const char *file;
        QByteArray bytes;
        int signal;
    } cases[] = {
        { "damaged notes file", "calendar.dat", QByteArray(276, 'x'), SIGTERM },
        { "damaged skin file", "zepsuta.qxskin", QByteArray("TPF0 not a skin"), SIGTERM },
        { "damaged notes file, Ctrl-C", "calendar.dat", QByteArray(276, 'x'), SIGINT },
        { "damaged notes file, terminal closed", "calendar.dat", QByteArray(276, 'x'), SIGHUP },
    };
    for (const auto &c : cases) {
        test::ScopedHome home;
        ASSERT_TRUE(test::writeFile(home.dataHome() + QStringLiteral("/rozbudzik/") + c.file, c.bytes));
        QProcess process;
        QByteArray output = startAndWaitFor(
            process, program, *server, QStringLiteral("rozbudzik.app.info=true"), "message box open");
        ASSERT_TRUE(output.contains("message box open")) << c.what << output.constData();
        const QString config = home.configHome() + QStringLiteral("/Kalmora/QX/Config");
        const QString autostart = home.configHome() + QStringLiteral("/autostart/rozbudzik.desktop");
        ASSERT_EQ(storedVersion(config), 0) << "a first start's record";
        ASSERT_FALSE(QFileInfo::exists(autostart));

        const qint64 pid = childOf(process.processId());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid_t(pid), c.signal), 0);
        const bool ended = process.waitForFinished(20000);
        if (!ended)
            process.kill();
        ASSERT_TRUE(ended) << c.what << ": still running with its box";
        output += process.readAll();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(process.exitCode(), 0) << c.what << output.constData();
        EXPECT_EQ(storedVersion(config), SettingsRecord::CurrentVersion) << c.what;
        EXPECT_TRUE(test::readFile(autostart).contains("/auto")) << c.what;
    }
}

} // namespace
