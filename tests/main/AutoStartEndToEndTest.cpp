// Runs the real program the way the autostart entry does, on a day that already had its first
// start: it must store its settings, rewrite the autostart entry and end without a window.
#include "TestEnvironment.h"
#include "VirtualDesktop.h"
#include "base/DateValue.h"
#include "core/app/SettingsRecord.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace rz;

namespace {

TEST(AutoStartEndToEnd, SecondStartOfTheDayShowsNothingAndRunsTheExitTasks)
{
    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    if (!test::pidNamespaceAvailable())
        GTEST_SKIP() << "no PID namespace here: the program would see other users' schedulers";

    test::ScopedHome home;
    SettingsRecord stored;
    stored.setVersion(30);
    stored.setLastDayStamp(toDateValue(QDateTime::currentDateTime()));
    stored.setStartAuto(true);
    stored.setStartWindows(true);
    stored.setNewsIndex(5);
    const QString config = home.configHome() + QStringLiteral("/Kalmora/QX/Config");
    ASSERT_TRUE(test::writeFile(config, stored.toBytes()));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Creating a window or an application object would fail on this platform name.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    process.setProcessEnvironment(env);
    test::startIsolated(process, program, { QStringLiteral("/auto") });
    ASSERT_TRUE(process.waitForFinished(30000)) << "the program waited for something";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    const QByteArray after = test::readFile(config);
    ASSERT_EQ(after.size(), 157);
    EXPECT_EQ(uchar(after[0]), 30);
    SettingsRecord reread;
    reread.assign(after);
    EXPECT_EQ(reread.newsIndex(), 5);
    EXPECT_DOUBLE_EQ(reread.lastDayStamp(), stored.lastDayStamp()) << "not a new day";

    const QString entry = QString::fromUtf8(
        test::readFile(home.configHome() + QStringLiteral("/autostart/rozbudzik.desktop")));
    const QString canonical = QFileInfo(program).canonicalFilePath();
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1\" /auto\n").arg(canonical))) << entry.toStdString();
}

} // namespace
