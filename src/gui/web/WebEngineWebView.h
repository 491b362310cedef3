#pragma once

#include "core/content/OpenLimit.h"
#include "core/content/WebView.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;

namespace rz {
class PageUserAgent;
}

namespace rz {

// The web view on Qt WebEngine. Every view of the program shares one off-the-record profile without
// an HTTP cache, so nothing the views load is kept across runs and every load reaches the server.
// Chromium's error page is off; back, forward and reload by the user are refused (mouse buttons
// included); there is no context menu. A page's links and new windows reach the handlers no more
// than a few times a second, a new window only when the user asked for it, and only web and mail
// addresses: a navigation to any scheme the view does not show itself is refused, as the engine
// would hand it to the desktop. When the engine's renderer
// process ends, the view reports a failed load of its page (see WebView). A page's alert, confirm and prompt
// boxes are modal to the view's window only, MaxPageDialogs of them per request. The view must not be
// destroyed while one of them is open (from inside the event loop): the engine would return into a deleted
// page.
class WebEngineWebView final : public WebView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEngineWebView)

public:
    // The code navigateError reports when a navigation whose end the engine did not report had no
    // complete document after 30 s (Chromium's ERR_TIMED_OUT).
    static constexpr int LostEndError = -7;
    // Alert, confirm and prompt boxes a page may show per page request of the program.
    static constexpr int MaxPageDialogs = 3;
    // What one page may cost: how far the renderer's resident memory may grow during one
    // navigation before the page is dropped (its renderer ended, so everything it took goes back)
    // and reported as failed (PageTooCostlyError).
    // The program's pages take a few megabytes.
    static constexpr qint64 DefaultMaxPageGrowthBytes = qint64(512) << 20;

    // The view's control is created as a child of parentWidget.
    explicit WebEngineWebView(QWidget *parentWidget, QObject *parent = nullptr);
    ~WebEngineWebView() override;

    void navigate(const QString &address) override;
    void stop() override;
    void discard() override;
    // Changes what one page may cost (tests).
    void setMaxPageGrowth(qint64 bytes) { m_maxPageGrowth = bytes; }
    bool isBusy() const override { return m_loading; }
    QString documentSource() const override { return m_source; }
    void replaceFirstInBody(const QString &marker, const QString &text) override;
    void focusDocument() override;
    void setUserAgent(const QString &userAgent) override;
    void warmUp() override;
    int cleanHistory(const HistoryFilter &shouldDelete) override;
    QWidget *widget() const override;
    void setBackgroundColor(const QColor &colour) override;

    void showContent(const QByteArray &data, const QString &mimeType) override;
    void setExternalLinkHandler(std::function<void(const QUrl &)> handler) override;
    void setNewWindowHandler(std::function<void(const QUrl &)> handler) override;

    // The factory the program's windows use.
    static std::unique_ptr<WebView> create(QWidget *parentWidget);

    // The profile every view of the program uses, created on first use and owned by the application.
    static QWebEngineProfile *programProfile();

    // Whether a navigation of the main frame is let through; reports beforeNavigate when it is.
    bool acceptNavigation(const QUrl &url, int type, bool isMainFrame);
    // Hands the address to the link handler, no more than OpenLimit allows and only when it may go
    // to the desktop (mayGoToDesktop); a dropped one is logged (rozbudzik.links).
    void openExternally(const QUrl &url);
    // Where a page's request for a new window leads: the new-window handler, else the link handler;
    // no more than OpenLimit allows, counted with the links, and only what may go to the desktop.
    void openNewWindow(const QUrl &url);
    // Counts a box a page script asks for; false once the current request's share is used.
    bool takePageDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginLoad();
    void beginNavigation(const QUrl &url);
    void updateNewWindows();
    bool takeExternalOpen();
    bool mayLeave(const QUrl &url);
    void onLoadingChanged(int status, const QUrl &url, bool failed, int errorCode);
    void onLoadProgress(int progress);
    void onRendererEnded();
    void finishLoad(const QString &address, const QString &html);
    void startLostEndSearch();
    void stopLostEndSearch();
    void lookForLostEnd(quint64 search);
    void startCostWatch();
    void checkCost();
    // The resident memory of the view's renderer process and its id; -1 when unknown.
    qint64 rendererResidentBytes(qint64 &pid) const;

    QPointer<QWebEngineView> m_view;
    // Owned by the page.
    PageUserAgent *m_userAgent = nullptr;
    std::function<void(const QUrl &)> m_externalLinks;
    std::function<void(const QUrl &)> m_newWindows;
    OpenLimit m_openLimit;
    QElapsedTimer m_openClock;
    QString m_source;
    // Addresses this view has shown: the engine's visited links cannot be listed.
    QSet<QUrl> m_visited;
    // A navigation this view refused still reports a start and an end; they are not passed on.
    QUrl m_refusedUrl;
    bool m_refusing = false;
    bool m_loading = false;
    bool m_hasDocument = false;
    // The renderer of the current document ended; its load was reported as failed.
    bool m_rendererGone = false;
    // The address of the current main-frame navigation.
    QString m_address;
    // The current navigation's end is still to be reported.
    bool m_navigationOpen = false;
    // Addresses of navigations that a newer one replaced before their end was reported.
    QSet<QString> m_replaced;
    // The search for the current navigation's document after the engine lost its end: looks left
    // (0 when none runs) and a count that makes the looks of an ended search stale.
    int m_lostEndChecks = 0;
    quint64 m_lostEndSearch = 0;
    // The empty document that discard() loads, whose load is not reported.
    bool m_blankPending = false;
    // The current navigation's end was reported by the view itself (its page was dropped): the
    // engine's own end of it is not passed on.
    bool m_endReported = false;
    // The view ended the renderer of a page that cost too much; its end is not reported again.
    bool m_endingRenderer = false;
    // The renderer's resident memory when the current navigation began, and the timer that
    // compares it with the present while the navigation runs.
    qint64 m_costBase = 0;
    qint64 m_costPid = 0;
    qint64 m_maxPageGrowth = DefaultMaxPageGrowthBytes;
    QTimer *m_costTimer = nullptr;
    // Boxes the pages of the current request have shown.
    int m_pageDialogs = 0;
    // Counts navigations, so the source of a load that a newer one replaced is dropped.
    quint64 m_generation = 0;
};

} // namespace rz
