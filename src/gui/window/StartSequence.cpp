#include "gui/window/StartSequence.h"

#include "core/app/SettingsRecord.h"
#include "core/content/PageLoader.h"
#include "core/content/WebView.h"

namespace rz {

StartSequence::StartSequence(
    PageLoader &loader, WebView &view, const SettingsRecord &settings, int firstPlaceDelayMs, QObject *parent)
    : QObject(parent)
    , m_loader(loader)
    , m_view(view)
    , m_settings(settings)
    , m_firstPlaceDelayMs(firstPlaceDelayMs)
{
    m_firstPlace.setSingleShot(true);
    connect(&m_firstPlace, &QTimer::timeout, this, &StartSequence::firstPlaceDue);
    // Connected before whatever adds to delivered pages, so that the creation comes first.
    connect(
        &m_loader, &PageLoader::pageDelivered, this, &StartSequence::creationDue, Qt::SingleShotConnection);
}

void StartSequence::start()
{
    // The engine takes the request's first steps (the navigation, the network request) on this
    // thread's event loop; making the native window or the tray icon and drawing the window before
    // them would hold the page up, while afterwards this thread mostly waits for the renderer and the
    // server. So the window takes its first place once the view reports the navigation begun (a
    // moment after the request at the latest). It does so once: a window the user has restored
    // meanwhile stays where it is.
    connect(
        &m_view, &WebView::beforeNavigate, this,
        [this] {
            if (m_firstPlace.isActive())
                m_firstPlace.start(0);
        },
        Qt::SingleShotConnection);
    m_firstPlace.start(m_firstPlaceDelayMs);
    m_loader.pressPageButton(m_settings.firstGoInfo() ? PageButton::Info : PageButton::Humour);
}

} // namespace rz
