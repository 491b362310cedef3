#pragma once

#include "FakeServices.h"
#include "ScriptedWebView.h"
#include "TestEnvironment.h"
#include "UsualStart.h"
#include "gui/window/Main.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace rz::test {

// A page the program accepts.
inline const QString Ok = QStringLiteral("<html><body>humor<!--QX_OK--></body></html>");

// The main window with a scripted view instead of the engine, in a temporary home, on three
// servers that do not exist; not the first day of use.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture() { setUsualStart(m_state); }
    ~MainWindowFixture() override
    {
        m_window.reset();
        m_view = nullptr;
    }

    // tailor adds to the window's options (a dialog maker, say) before the window is made.
    void create(bool trayAvailable = true, const std::function<void(MainWindowOptions &)> &tailor = {})
    {
        MainWindowOptions options = scriptedViewOptions(m_view, trayAvailable);
        if (tailor)
            tailor(options);
        m_window = std::make_unique<TfrmMain>(m_state, m_platform.services, m_messages, std::move(options));
        // The window finishes its creation on the event loop, as it does in the program.
        QCoreApplication::processEvents();
    }
    // The window's parts, by the names of their controls.
    template <typename T> T *part(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QSystemTrayIcon *tray() const { return m_window->findChild<QSystemTrayIcon *>(); }
    // Shown, not hidden behind the tray nor minimised to the taskbar.
    bool shown() const { return m_window->isVisible() && !m_window->isMinimized(); }

    ScopedHome m_home;
    AppState m_state;
    FakePlatform m_platform;
    FakeMessageBoxes m_messages;
    std::unique_ptr<TfrmMain> m_window;
    ScriptedWebView *m_view = nullptr;
};

} // namespace rz::test
