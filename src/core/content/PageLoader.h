#pragma once

#include "core/app/AppState.h"
#include "core/content/LoadFailure.h"
#include "core/content/OneShotTimer.h"
#include "core/content/PageLoaderDisplay.h"
#include "core/content/PageStatusDisplay.h"
#include "core/content/WebView.h"
#include "core/platform/MachineFacts.h"

#include <QObject>

namespace rz {

// Loads the program's pages into the main view: a page counts as delivered only when its HTML
// carries the success marker and the view reported no error. On failure it shows the
// connection-error panel and repeats the same query on the next server after 500 ms, after the last
// server waits 3000 ms and starts again from the first, without limit. A load that has not ended
// after the load timeout counts as failed, so a server that never answers cannot keep the program
// busy for ever. Such a page, and one the view dropped for its cost or whose renderer ended, is
// dropped from the view (its memory goes back) and is not asked again from the same server at
// once: the fail-over passes over the following places of that server to the next other one, and
// when none is left in the round it waits the round's pause. The page view shows the load (status); the
// window around it its buttons, cursor, tray and itself (display).
class PageLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLoader)

public:
    static constexpr int RetryMs = 500;
    static constexpr int RoundPauseMs = 3000;
    static constexpr int DefaultLoadTimeoutMs = 30000;

    PageLoader(AppState &state, const MachineFacts &facts, WebView &view, PageStatusDisplay &status,
        PageLoaderDisplay &display, OneShotTimer &retryTimer, OneShotTimer &loadTimer,
        QObject *parent = nullptr);

    void setLoadTimeout(int ms) { m_loadTimeoutMs = ms; }

    // A press of a page button: loads its page from the current server unless it is selected already.
    // Pressed by the program rather than the user (evenWhenSelected), it loads the page in any case.
    void pressPageButton(PageButton button, bool evenWhenSelected = false);
    // Hands an address to the view as a page request and remembers it for the retries.
    void navigateTo(const QString &address);
    // The state of a new main window: no retry pending, the first server, no error panel.
    void reset();
    // Stops the retry timer and the load timer (the program is closing).
    void stopTimers();

    // The last failed request since the last delivered page; kind None when there was none.
    const LoadFailure &lastFailure() const { return m_failure; }
    // The help page's address while the servers fail and the local content serves beside them: the
    // help button then asks the local content; empty otherwise (the help page is asked as any page).
    QString localHelpAddress() const;

    // Texts of the connection-error panel.
    static QString connectingText(const QString &root);
    static QString waitingText();
    static QString successMarker();

Q_SIGNALS:
    // A page passed validation and has loaded completely; it is still busy, the tray not ready yet:
    // what the program adds to a delivered page (the notes block) goes in now.
    void pageDelivered();
    // A request failed (the connection-error panel says why).
    void loadFailed(const LoadFailure &failure);
    // The last server of the list failed too: a whole round of servers without a page.
    void roundFailed();

private:
    void failWithoutServer();
    void onBeforeNavigate();
    void onProgressChange(int progress, int maximum);
    void onNavigateError(int code);
    void onRetry();
    void onLoadTimeout();
    void pageValidate();
    void reportFailure();
    void endOfLoad();
    void setBusy(bool busy);
    void scheduleRetry(int ms);

    AppState &m_state;
    const MachineFacts &m_facts;
    WebView &m_view;
    PageStatusDisplay &m_status;
    PageLoaderDisplay &m_display;
    OneShotTimer &m_retryTimer;
    OneShotTimer &m_loadTimer;
    int m_loadTimeoutMs = DefaultLoadTimeoutMs;
    // The current navigation failed by what it cost (the load timeout, its size, its renderer).
    bool m_costlyFailure = false;
    // Why the current navigation failed, once something said so (the first report counts).
    LoadFailureKind m_pendingFailure = LoadFailureKind::None;
    int m_errorCode = 0;
    LoadFailure m_failure;
};

} // namespace rz
