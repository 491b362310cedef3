// Runs the real program on a virtual X display with a window manager (openbox) against the demo
// content server: a quick tap on the window's background is only a click, and the window stays
// where it is when the pointer goes on afterwards; a press held and dragged moves the window.
#include "DesktopEndToEnd.h"
#include "Printers.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace rz;

namespace {

// On the window's background picture, above the page buttons, with the built-in skin.
const QPoint Background { 200, 40 };

class WindowDragEndToEndTest : public test::DesktopEndToEndTest
{
protected:
    void SetUp() override
    {
        startDisplay({ QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("openbox") });
        if (IsSkipped() || HasFatalFailure())
            return;

        m_windowManager.setProcessEnvironment(m_display->environment());
        m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.start(test::findTool(QStringLiteral("openbox")), { QStringLiteral("--sm-disable") });
        ASSERT_TRUE(m_windowManager.waitForStarted(10000));
        // The window manager has taken the screen once it tells the number of its desktops.
        ASSERT_TRUE(test::pollUntil(
            [this] {
                QProcess ask;
                ask.setProcessEnvironment(m_display->environment());
                ask.start(test::findTool(QStringLiteral("xdotool")), { QStringLiteral("get_num_desktops") });
                return ask.waitForFinished(5000) && ask.exitCode() == 0
                    && ask.readAllStandardOutput().trimmed().toInt() > 0;
            },
            10000))
            << "openbox did not start";

        ASSERT_NO_FATAL_FAILURE(startServer());
        // Not the first day of use, and the window shows itself once its page is ready.
        ASSERT_TRUE(test::writeFile(configPath(), test::settingsShownOnItsPage()));
    }

    void TearDown() override
    {
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished(5000);
        }
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.kill();
            m_windowManager.waitForFinished(5000);
        }
        if (HasFailure())
            std::cerr << "program output:\n" << test::readFile(logPath()).right(4000).constData() << '\n';
    }

    QString logPath() const { return m_home.root() + QStringLiteral("/program.log"); }

    // Starts the program and waits until its window shows itself in the bottom-right corner.
    void startProgram()
    {
        QProcessEnvironment env = m_display->environment();
        env.insert(QStringLiteral("ROZBUDZIK_SERVERS"), m_server->serversVariable());
        m_run.setProcessEnvironment(env);
        m_run.setProcessChannelMode(QProcess::MergedChannels);
        m_run.setStandardOutputFile(logPath());
        test::startIsolated(m_run, m_program);
        ASSERT_TRUE(m_run.waitForStarted(10000));
        const bool shown = test::pollUntil(
            [this] {
                for (const QString &window : m_user->visibleWindows(QStringLiteral("^Rozbudzik!$"))) {
                    const std::optional<QRect> place = m_user->geometry(window);
                    if (place && place->bottomRight() == QPoint(Screen.width() - 6, Screen.height() - 6)) {
                        m_window = window;
                        return true;
                    }
                }
                return m_run.state() == QProcess::NotRunning;
            },
            60000, 200);
        ASSERT_TRUE(shown && !m_window.isEmpty()) << "the window did not show itself at its place";
    }

    QPoint windowPlace() const { return m_user->geometry(m_window).value_or(QRect()).topLeft(); }

    // The pointer goes from a point by the offset in steps, as a hand moves it.
    void movePointer(QPoint from, QPoint by)
    {
        constexpr int Steps = 6;
        for (int i = 1; i <= Steps; ++i) {
            ASSERT_TRUE(m_user->moveTo(from + by * i / Steps));
            QThread::msleep(30);
        }
    }

    QProcess m_windowManager;
    QProcess m_run;
    QString m_window;
};

TEST_F(WindowDragEndToEndTest, ATapIsAClickAndADragMovesTheWindow)
{
    startProgram();
    const QPoint place = windowPlace();
    // A tap, then the pointer goes on with no button held: the window stays. Three times, as the
    // window manager took the move after the button was up in two taps of three.
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(testing::Message() << "tap " << tap);
        ASSERT_TRUE(m_user->tap(place + Background));
        QThread::msleep(200);
        movePointer(place + Background, QPoint(-120, -120));
        QThread::msleep(300);
        EXPECT_EQ(windowPlace(), place);
        // A click away from the window ends a move the window manager may have kept.
        ASSERT_TRUE(m_user->click(QPoint(5, 5)));
        QThread::msleep(200);
        ASSERT_TRUE(test::pollUntil([&] { return windowPlace() == place; }, 1000)) << "the window moved";
    }

    // Pressed, dragged by a hand's move and released: the window follows the pointer.
    ASSERT_TRUE(m_user->moveTo(place + Background));
    ASSERT_TRUE(m_user->press());
    movePointer(place + Background, QPoint(-100, -80));
    ASSERT_TRUE(m_user->release());
    const bool moved = test::pollUntil(
        [&] {
            const QPoint now = windowPlace();
            return now.x() < place.x() - 50 && now.y() < place.y() - 40;
        },
        3000);
    EXPECT_TRUE(moved) << "the window stayed at " << windowPlace().x() << "," << windowPlace().y()
                       << " after a drag from " << place.x() << "," << place.y();
}

} // namespace
