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

TEST(TerminationEndToEnd, SignalsEndTheProgramAsItsExitDoes)
{
    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    if (!test::pidNamespaceAvailable())
        GTEST_SKIP() << "no PID namespace here: the program would end other users' schedulers";

    test::ensureCoreApplication();
    test::ContentServerProcess server({ QStringLiteral("0") });
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();

    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        test::ScopedHome home;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), server.serversVariable());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("rozbudzik.page.info=true"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // In a PID namespace of its own: its exit tasks end every scheduler they can see.
        test::startIsolated(process, program);
        ASSERT_TRUE(process.waitForStarted(10000));
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("page ready") && waited.elapsed() < 60000
            && process.state() == QProcess::Running) {
            process.waitForReadyRead(200);
            output += process.readAll();
        }
        ASSERT_TRUE(output.contains("page ready")) << output.constData();
        const QString config = home.configHome() + QStringLiteral("/Kalmora/QX/Config");
        const auto storedVersion = [&config] {
            const QByteArray record = test::readFile(config);
            return record.isEmpty() ? -1 : int(uchar(record.at(0)));
        };
        // A first start writes its new record with version 0; the exit tasks store version 30.
        ASSERT_EQ(storedVersion(), 0);

        const qint64 pid = childOf(process.processId());
        ASSERT_GT(pid, 0);
        waited.restart();
        ASSERT_EQ(::kill(pid_t(pid), signal), 0);
        ASSERT_TRUE(process.waitForFinished(10000)) << "signal " << signal;
        EXPECT_LT(waited.elapsed(), 10000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(process.exitCode(), 0) << "signal " << signal << process.readAll().constData();
        EXPECT_EQ(storedVersion(), SettingsRecord::CurrentVersion) << "signal " << signal;
    }
}

} // namespace
