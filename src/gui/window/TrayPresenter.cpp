#include "gui/window/TrayPresenter.h"

#include "core/app/AppState.h"
#include "core/app/WindowRules.h"
#include "core/content/MachineId.h"
#include "core/content/PageLoader.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/SkinInstaller.h"
#include "gui/window/TrayIcon.h"

#include <QTimer>

namespace rz {

TrayPresenter::TrayPresenter(
    TrayIcon &tray, const AppState &state, PlatformServices &services, QObject *parent)
    : QObject(parent)
    , m_tray(tray)
    , m_state(state)
    , m_services(services)
{
}

void TrayPresenter::follow(const PageLoader &loader)
{
    connect(&loader, &PageLoader::pageReady, this, &TrayPresenter::showReady);
    connect(&loader, &PageLoader::roundFailed, this, &TrayPresenter::showRoundFailure);
}

void TrayPresenter::setReady(bool ready)
{
    const MachineFacts &facts = *m_services.machineFacts;
    m_tray.setState(
        trayPictureIndex(ready, getOsClass(facts.versionMajor(), facts.versionMinor())), trayHint(ready));
    if (!ready)
        return;
    if (isFirstDayOfUse(m_state.settings.firstRunDate(), m_services.clock->now())) {
        m_tray.showBalloon(trayBalloonTitle(), trayBalloonText());
        // Writing the file type's entries and starting the desktop's cache tools takes tens of
        // milliseconds; the ready page and the window do not wait for it.
        QTimer::singleShot(0, this, &TrayPresenter::registerFileType);
    }
}

void TrayPresenter::showReady()
{
    setReady(true);
    if ((!m_tray.isAvailable() && !m_windowShown) || m_state.settings.autoShow())
        Q_EMIT showWindowRequested();
}

void TrayPresenter::showRoundFailure()
{
    // With a tray the grey icon shows the state; a later round never raises the window again.
    if (m_tray.isAvailable() || m_shownForFailure)
        return;
    m_shownForFailure = true;
    if (!m_windowShown)
        Q_EMIT showWindowRequested();
}

void TrayPresenter::registerFileType()
{
    registerSkinFileType(m_services, m_state.paths);
}

} // namespace rz
