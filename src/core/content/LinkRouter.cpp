/*
 * Passes a page's addresses to the installed handlers after the shared limit and the scheme check,
 * in that order.
 */
#include "core/content/LinkRouter.h"

#include "base/Logging.h"
#include "core/content/DesktopLinks.h"

namespace rz {

LinkRouter::LinkRouter(Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_elapsed.start();
        // The clock captures this, so a copied or moved router would read the old object's timer.
        m_clock = [this] { return m_elapsed.elapsed(); };
    }
}

bool LinkRouter::takeOpen()
{
    return m_limit.take(m_clock());
}

bool LinkRouter::mayLeave(const QUrl &url)
{
    if (mayGoToDesktop(url))
        return true;
    qCWarning(lcLinks) << "dropped a page's address that would open another program:"
                       << url.toString(QUrl::RemoveUserInfo);
    return false;
}

void LinkRouter::openLink(const QUrl &url)
{
    // The limit comes first, so it bounds the log lines for dropped addresses too.
    if (m_links && takeOpen() && mayLeave(url))
        m_links(url);
}

void LinkRouter::openNewWindow(const QUrl &url)
{
    if (!newWindowsGoOutside() || !takeOpen() || !mayLeave(url))
        return;
    if (m_newWindows)
        m_newWindows(url);
    else
        m_links(url);
}

} // namespace rz
