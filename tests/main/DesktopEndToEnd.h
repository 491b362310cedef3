#pragma once

#include "ContentServerProcess.h"
#include "TestEnvironment.h"
#include "VirtualDesktop.h"

#include <QSize>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace rz::test {

// What a desktop end-to-end test stands on: a home of its own, the built program, a virtual X display
// of 1024 × 768 driven through xdotool, and the demo content server with three working roots.
class DesktopEndToEndTest : public ::testing::Test
{
protected:
    static constexpr QSize Screen { 1024, 768 };

    // Skips the test, saying why, when the program or one of the tools is missing or the display
    // does not start. The caller's SetUp returns when IsSkipped() or HasFatalFailure() says so.
    void startDisplay(const QStringList &tools)
    {
        m_program = binDir() + QStringLiteral("/rozbudzik");
        const QString missing = desktopTestMissing(m_program, tools);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        m_display = std::make_unique<VirtualDisplay>(Screen);
        if (m_display->name().isEmpty())
            GTEST_SKIP() << "Xvfb did not start";
        m_user = std::make_unique<Xdotool>(m_display->name());
    }

    void startServer()
    {
        m_server = std::make_unique<ContentServerProcess>(
            QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") });
        QString error;
        ASSERT_TRUE(m_server->start(&error)) << error.toStdString();
    }

    // Where the program keeps its settings record in this test's home.
    QString configPath() const { return m_home.configHome() + QStringLiteral("/Kalmora/QX/Config"); }

    ScopedHome m_home;
    QString m_program;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<Xdotool> m_user;
    std::unique_ptr<ContentServerProcess> m_server;
};

} // namespace rz::test
