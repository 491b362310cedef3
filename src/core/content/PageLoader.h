#pragma once

#include "core/app/AppState.h"
#include "core/content/LoadFailure.h"
#include "core/content/OneShotTimer.h"
#include "core/content/PageButton.h"
#include "core/content/ProgressState.h"
#include "core/content/WebView.h"
#include "core/platform/MachineFacts.h"

#include <QObject>
#include <optional>

namespace rz {

// Loads the program's pages into the main view: a page counts as delivered only when its HTML
// carries the success marker and the view reported no error. On failure it shows the
// connection-error panel and repeats the same query on the next server after 500 ms, after the last
// server waits 3000 ms and starts again from the first, without limit. A load that has not ended
// after the load timeout counts as failed, so a server that never answers cannot keep the program
// busy for ever. Such a page, and one the view dropped for its cost or whose renderer ended, is
// dropped from the view (its memory goes back) and is not asked again from the same server at
// once: the fail-over passes over the following places of that server to the next other one, and
// when none is left in the round it waits the round's pause. It owns the state of the load (the
// selected page, busy, the progress and the connection-error panel) and reports each change by a
// signal: the page view, the page buttons and the tray show it.
class PageLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLoader)

public:
    static constexpr int RetryMs = 500;
    static constexpr int RoundPauseMs = 3000;
    static constexpr int DefaultLoadTimeoutMs = 30000;

    PageLoader(AppState &state, const MachineFacts &facts, WebView &view, OneShotTimer &retryTimer,
        OneShotTimer &loadTimer, QObject *parent = nullptr);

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

    // The page whose button shows selected; none while the configuration is open.
    std::optional<PageButton> selectedPage() const { return m_selected; }
    // The configuration takes the selection away while it is open and gives it back when it closes.
    void setSelectedPage(std::optional<PageButton> page);
    bool isBusy() const { return m_busy; }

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
    // The page selected: its button shows so while the page is there. A page selected (not none)
    // is shown in the content area.
    void selectedPageChanged(std::optional<PageButton> page);
    // Busy from a request until its page is ready: the busy panel covers the view, the busy cursor
    // shows and the page buttons are disabled.
    void busyChanged(bool busy);
    // While busy, the help page can come from the local content while the servers fail: the help
    // button stays enabled. Ends with busy.
    void helpReachableChanged(bool reachable);
    void progressStateChanged(ProgressState state);
    void gaugeChanged(int position, int maximum);
    // The connection-error panel, its line naming the server tried next and its sentence saying
    // what went wrong with the last request.
    void connErrorVisibleChanged(bool visible);
    void connServerTextChanged(const QString &text);
    void connErrorTextChanged(const QString &text);
    // A page passed validation and has loaded completely; it is still busy, the tray not ready yet:
    // what the program adds to a delivered page (the notes block) goes in now.
    void pageDelivered();
    // The delivered page is shown: no longer busy, the tray turns ready, the window may show; the
    // page's document takes the focus after this signal.
    void pageReady();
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
    void setHelpReachable(bool reachable);
    void setProgressState(ProgressState state);
    void setGauge(int position, int maximum);
    void setConnErrorVisible(bool visible);
    void setConnServerText(const QString &text);
    void setConnErrorText(const QString &text);
    void scheduleRetry(int ms);

    AppState &m_state;
    const MachineFacts &m_facts;
    WebView &m_view;
    OneShotTimer &m_retryTimer;
    OneShotTimer &m_loadTimer;
    int m_loadTimeoutMs = DefaultLoadTimeoutMs;
    // The current navigation failed by what it cost (the load timeout, its size, its renderer).
    bool m_costlyFailure = false;
    // Why the current navigation failed, once something said so (the first report counts).
    LoadFailureKind m_pendingFailure = LoadFailureKind::None;
    int m_errorCode = 0;
    LoadFailure m_failure;
    std::optional<PageButton> m_selected;
    bool m_busy = false;
    bool m_helpReachable = false;
    ProgressState m_progressState = ProgressState::Searching;
    int m_gaugePosition = 0;
    int m_gaugeMaximum = 100;
    bool m_connErrorVisible = false;
    QString m_connServerText;
    QString m_connErrorText;
};

} // namespace rz
