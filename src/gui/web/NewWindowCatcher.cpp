#include "gui/web/NewWindowCatcher.h"

namespace rz {

NewWindowCatcher::NewWindowCatcher(
    QWebEngineProfile *profile, std::function<void(const QUrl &)> handler, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_handler(std::move(handler))
{
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && m_handler) {
        // Once only: the page goes, and a later navigation of it finds no handler.
        const auto handler = std::exchange(m_handler, {});
        deleteLater();
        handler(url);
    }
    return false;
}

} // namespace rz
