// The end of a desktop session sends SIGTERM (a terminal's Ctrl-C SIGINT): the program with its
// windows up ends as it does when its window closes, with the exit tasks, so the settings of the
// run and the autostart entry are kept.
#include "IsolatedProgram.h"
#include "TestEnvironment.h"
#include "core/app/SettingsRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The children of a process, from /proc.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &word : file.readAll().split(' ')) {
            if (!word.trimmed().isEmpty())
                children << word.trimmed().toLongLong();
        }
    }
    return children;
}

QString executableName(qint64 pid)
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

using EndOfSessionEndToEnd = test::IsolatedProgram;

TEST_F(EndOfSessionEndToEnd, TerminationSignalEndsTheWindowsAndRunsTheExitTasks)
{
    for (const int signalNumber : { SIGTERM, SIGINT }) {
        test::ScopedHome home;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Nothing listens there: the window stays on its connection error, which is enough.
        env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), QStringLiteral("127.0.0.1:1/"));
        process.setProcessEnvironment(env);
        process.start(unshare, isolated({}));
        ASSERT_TRUE(process.waitForStarted(10000));
        qint64 rozbudzik = 0;
        // Whatever failed, nothing of the run is left: the program is the first process of its
        // namespace, and the others end with it.
        const auto cleanup = qScopeGuard([&] {
            if (process.state() == QProcess::NotRunning)
                return;
            if (rozbudzik > 0)
                ::kill(pid_t(rozbudzik), SIGKILL);
            process.kill();
            process.waitForFinished(10000);
        });

        // Up when the web engine's helper processes run beside the program.
        QElapsedTimer clock;
        clock.start();
        bool engineUp = false;
        while (!engineUp && clock.elapsed() < 30000 && process.state() == QProcess::Running) {
            for (const qint64 child : childrenOf(process.processId())) {
                rozbudzik = child;
                for (const qint64 helper : childrenOf(child))
                    engineUp = engineUp || executableName(helper) == QLatin1String("QtWebEngineProcess");
            }
            QThread::msleep(100);
        }
        ASSERT_TRUE(engineUp) << "the windows did not come up; "
                              << process.readAllStandardError().constData();
        ASSERT_EQ(executableName(rozbudzik), QStringLiteral("rozbudzik"));

        ::kill(pid_t(rozbudzik), signalNumber);
        ASSERT_TRUE(process.waitForFinished(30000)) << "still running after the signal " << signalNumber;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0)
            << "signal " << signalNumber << ": " << process.readAllStandardError().constData();

        // Stored by the exit tasks: the version the start does not write, and the autostart entry.
        const QByteArray settings = test::readFile(home.configHome() + QStringLiteral("/Kalmora/QX/Config"));
        ASSERT_EQ(settings.size(), qsizetype(SettingsRecord::Size));
        EXPECT_EQ(uchar(settings[0]), SettingsRecord::CurrentVersion) << "signal " << signalNumber;
        EXPECT_TRUE(QFileInfo::exists(home.configHome() + QStringLiteral("/autostart/rozbudzik.desktop")))
            << "signal " << signalNumber;
    }
}

} // namespace
