// Runs the real program as the desktop does for an opened skin file, on a virtual X display:
// it must ask, copy the file into the data folder on Yes and end without its window.
#include "SkinTestFiles.h"
#include "TestEnvironment.h"
#include "VirtualDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// Presses Return in the program's message box: focus it, then the key, as a user would.
bool answerBox(const test::Xdotool &user)
{
    const QStringList boxes = user.visibleWindows(QStringLiteral("^Rozbudzik!$"));
    return !boxes.isEmpty() && user.focus(boxes.first()) && user.key(QStringLiteral("Return"));
}

TEST(InstallSkinEndToEnd, AsksCopiesIntoTheDataFolderAndEndsWithoutItsWindow)
{
    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    if (test::findTool(QStringLiteral("Xvfb")).isEmpty()
        || test::findTool(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    if (!test::pidNamespaceAvailable())
        GTEST_SKIP() << "no PID namespace here: the program would see other users' schedulers";
    test::VirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "Xvfb did not start";
    const test::Xdotool user(display.name());

    test::ScopedHome home;
    const QByteArray skin
        = test::skinFile({ test::makeSkin(QStringLiteral("Zima"), QStringLiteral("zima.css")) });
    const QString file = home.root() + QStringLiteral("/Pobrane/zima.qxskin");
    ASSERT_TRUE(test::writeFile(file, skin));

    QProcess run;
    run.setProcessEnvironment(display.environment());
    test::startIsolated(run, program, { QStringLiteral("/install_skin"), file });
    ASSERT_TRUE(run.waitForStarted(10000));

    // The question (Yes is its default button), then the message that the copy succeeded.
    int answered = 0;
    QElapsedTimer waited;
    waited.start();
    while (!run.waitForFinished(200) && waited.elapsed() < 30000) {
        if (answerBox(user)) {
            ++answered;
            QThread::msleep(300);
        }
    }
    ASSERT_EQ(run.state(), QProcess::NotRunning) << "the program is still running";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    EXPECT_EQ(answered, 2) << "a question and one message";

    const QString data = home.dataHome() + QStringLiteral("/rozbudzik/");
    EXPECT_EQ(test::readFile(data + QStringLiteral("zima.qxskin")), skin);
    EXPECT_EQ(
        QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("zima.qxskin") });
    // The exit tasks ran: the settings were stored.
    EXPECT_EQ(test::readFile(home.configHome() + QStringLiteral("/Kalmora/QX/Config")).size(), 157);
}

} // namespace
