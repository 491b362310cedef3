// tools/bench/pinned-start.sh ends two starts of the program with SIGTERM so that they run their exit
// tasks, and the exit tasks end every scheduler of the user they can see: the script keeps the
// program in a PID namespace of its own, so the user's own scheduler runs on.
#include "TestEnvironment.h"
#include "UserScheduler.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sched.h>

namespace {

int firstAllowedCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                return cpu;
        }
    }
    return 0;
}

TEST(PinnedStartScript, LeavesTheUsersOwnSchedulerRunning)
{
    const QString bin = rz::test::binDir();
    for (const char *program :
        { "rozbudzik", "bare-webview", "until-ready", "content-server", "startplan" }) {
        if (!QFileInfo(bin + u'/' + QLatin1String(program)).isExecutable())
            GTEST_SKIP() << program << " not built";
    }
    for (const char *tool : { "setsid", "taskset", "unshare", "python3" }) {
        if (rz::test::findTool(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " missing";
    }
    if (!rz::test::pidNamespaceAvailable())
        GTEST_SKIP() << "no PID namespace here: the script refuses to run without one";

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    for (const char *variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        env.insert(QString::fromLatin1(variable), root.filePath(QString::fromLatin1(variable).toLower()));
    env.insert(QStringLiteral("TMPDIR"), root.path());

    rz::test::UserScheduler scheduler;
    ASSERT_TRUE(scheduler.start(bin, env, root.filePath(QStringLiteral("session"))));

    QProcess script;
    QProcessEnvironment scriptEnv = env;
    scriptEnv.insert(QStringLiteral("ROZBUDZIK_BENCH_BIN"), bin);
    // One of the CPUs this test may use, not the script's default two.
    scriptEnv.insert(QStringLiteral("ROZBUDZIK_BENCH_CPUS"), QString::number(firstAllowedCpu()));
    script.setProcessEnvironment(scriptEnv);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
        { QStringLiteral(ROZBUDZIK_SOURCE_DIR "/tools/bench/pinned-start.sh"), QStringLiteral("1") });
    ASSERT_TRUE(script.waitForStarted(10000));
    const bool ended = script.waitForFinished(150000);
    if (!ended)
        script.kill();
    ASSERT_TRUE(ended) << script.readAll().toStdString();
    EXPECT_EQ(script.exitCode(), 0) << script.readAll().toStdString();

    std::string whyEnded;
    EXPECT_TRUE(scheduler.stillRunning(&whyEnded))
        << "the script's program ended the user's own scheduler: " << whyEnded;
}

} // namespace
