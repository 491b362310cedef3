#pragma once

#include "core/content/OpenLimit.h"

#include <QElapsedTimer>
#include <QUrl>
#include <functional>

namespace rz {

// Where the addresses a page hands on go: followed links to the link handler, requests for a new
// window (target="_blank", window.open) to the new-window handler, else to the link handler. Both
// share one OpenLimit, so a page cannot flood the desktop, and only what may go to the desktop
// (mayGoToDesktop) is handed on; what is dropped is logged (rozbudzik.links).
class LinkRouter final
{
public:
    using Handler = std::function<void(const QUrl &)>;
    // Milliseconds of a steady clock; a running QElapsedTimer when not given (tests give their own).
    using Clock = std::function<qint64()>;

    explicit LinkRouter(Clock clock = {});
    Q_DISABLE_COPY_MOVE(LinkRouter)

    // An empty handler lets links load in the view again.
    void setLinkHandler(Handler handler) { m_links = std::move(handler); }
    // An empty handler sends new windows to the link handler again, or drops them without one.
    void setNewWindowHandler(Handler handler) { m_newWindows = std::move(handler); }

    // Whether followed links leave the view.
    bool linksGoOutside() const { return bool(m_links); }
    // Whether a request for a new window has anywhere to go.
    bool newWindowsGoOutside() const { return m_links || m_newWindows; }

    void openLink(const QUrl &url);
    void openNewWindow(const QUrl &url);
    // Whether the address may go to the desktop; logs it when not.
    static bool mayLeave(const QUrl &url);

private:
    bool takeOpen();

    Clock m_clock;
    QElapsedTimer m_elapsed;
    OpenLimit m_limit;
    Handler m_links;
    Handler m_newWindows;
};

} // namespace rz
