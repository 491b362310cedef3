#pragma once

#include <QObject>

namespace rz {

struct AppState;
class PageLoader;
struct PlatformServices;
class TrayIcon;

// What the tray shows of the page loading: the grey picture and its hint while the first page is
// fetched, the coloured one once a page is ready, and on the first day of use the balloon and the
// skin file type's registration. Without a tray the window is the only way to the program: a
// ready page, or a whole round of failed servers once, asks for the window to show.
class TrayPresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayPresenter)

public:
    TrayPresenter(
        TrayIcon &tray, const AppState &state, PlatformServices &services, QObject *parent = nullptr);

    // Shows the loader's ready pages and failed rounds from now on.
    void follow(const PageLoader &loader);

    // Tray picture and hint; ready on the first day of use also shows the balloon and registers
    // the file type.
    void setReady(bool ready);
    // Whether the window is shown (not hidden behind the tray, not minimised without one).
    void setWindowShown(bool shown) { m_windowShown = shown; }

Q_SIGNALS:
    // The window should show: the page is ready and the settings ask for it, or there is no tray
    // to tell the state while the window is away.
    void showWindowRequested();

private:
    void showReady();
    void showRoundFailure();
    void registerFileType();

    TrayIcon &m_tray;
    const AppState &m_state;
    PlatformServices &m_services;
    bool m_windowShown = false;
    bool m_shownForFailure = false;
};

} // namespace rz
