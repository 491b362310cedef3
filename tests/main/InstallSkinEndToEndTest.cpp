// Runs the real program as the desktop does for an opened skin file, on a virtual X display:
// it must ask, copy the file into the data folder on Yes and end without its window.
#include "SkinTestFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using namespace rz;

namespace {

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// An X server of this test's own; the display number it chose itself.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(tool("Xvfb"), { "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp" });
        if (!m_server.waitForStarted(5000))
            return;
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine() && waited.elapsed() < 10000)
            m_server.waitForReadyRead(200);
        const QByteArray line = m_server.readLine().trimmed();
        if (!line.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(line);
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString name() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Presses Return in the program's message box: focus it, then the key, as a user would.
bool answerBox(const QString &display)
{
    QProcess search;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(env);
    search.start(tool("xdotool"), { "search", "--onlyvisible", "--name", "^Rozbudzik!$" });
    search.waitForFinished(5000);
    const QList<QByteArray> ids = search.readAllStandardOutput().split('\n');
    if (ids.isEmpty() || ids.first().trimmed().isEmpty())
        return false;
    QProcess key;
    key.setProcessEnvironment(env);
    key.start(
        tool("xdotool"), { "windowfocus", QString::fromLatin1(ids.first().trimmed()), "key", "Return" });
    return key.waitForFinished(5000) && key.exitCode() == 0;
}

TEST(InstallSkinEndToEnd, AsksCopiesIntoTheDataFolderAndEndsWithoutItsWindow)
{
    const QString program = test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    if (tool("Xvfb").isEmpty() || tool("xdotool").isEmpty() || tool("unshare").isEmpty())
        GTEST_SKIP() << "needs Xvfb, xdotool and unshare";
    QProcess probe;
    probe.start(tool("unshare"), { "--pid", "--fork", "--mount-proc", "true" });
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        GTEST_SKIP() << "no PID namespace here: the program would see other users' schedulers";
    VirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "Xvfb did not start";

    test::ScopedHome home;
    const QByteArray skin
        = test::skinFile({ test::makeSkin(QStringLiteral("Zima"), QStringLiteral("zima.css")) });
    const QString file = home.root() + QStringLiteral("/Pobrane/zima.qxskin");
    ASSERT_TRUE(test::writeFile(file, skin));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.start(tool("unshare"), { "--pid", "--fork", "--mount-proc", program, "/install_skin", file });
    ASSERT_TRUE(run.waitForStarted(10000));

    // The question (Yes is its default button), then the message that the copy succeeded.
    int answered = 0;
    QElapsedTimer waited;
    waited.start();
    while (!run.waitForFinished(200) && waited.elapsed() < 30000) {
        if (answerBox(display.name())) {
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
