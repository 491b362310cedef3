#pragma once

#include "core/content/LinkRouter.h"
#include "core/content/WebView.h"
#include "gui/web/PageCostWatch.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;

namespace rz {

class LostEndSearch;
class PageUserAgent;
class ProgramPage;

// The web view on Qt WebEngine. Every view of the program shares one off-the-record profile without
// an HTTP cache, so nothing the views load is kept across runs and every load reaches the server.
// Chromium's error page is off; back, forward and reload by the user are refused (mouse buttons
// included); there is no context menu. What a navigation may do is NavigationRule's; where a page's
// links and new windows go, LinkRouter's; the page's boxes and new windows, ProgramPage's. When the
// engine's renderer process ends, the view reports a failed load of its page (see WebView); a page
// that costs too much (PageCostWatch) is dropped with its renderer. The view must not be destroyed
// while a page's box is open (from inside the event loop): the engine would return into a deleted
// page.
class WebEngineWebView final : public WebView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEngineWebView)

public:
    // The code navigateError reports when a navigation whose end the engine did not report had no
    // complete document after 30 s (Chromium's ERR_TIMED_OUT).
    static constexpr int LostEndError = -7;
    // What one page may cost: how far the renderer's resident memory may grow during one
    // navigation before the page is dropped (its renderer ended, so everything it took goes back)
    // and reported as failed (PageTooCostlyError).
    static constexpr qint64 DefaultMaxPageGrowthBytes = PageCostWatch::DefaultMaxGrowthBytes;

    // The view's control is created as a child of parentWidget.
    explicit WebEngineWebView(QWidget *parentWidget, QObject *parent = nullptr);
    ~WebEngineWebView() override;

    void navigate(const QString &address) override;
    void stop() override;
    void discard() override;
    // Changes what one page may cost (tests).
    void setMaxPageGrowth(qint64 bytes) { m_costWatch->setMaxGrowth(bytes); }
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a navigation is let through; reports beforeNavigate for one of the main frame.
    bool acceptNavigation(const QUrl &url, int type, bool isMainFrame);
    void beginLoad();
    void beginNavigation(const QUrl &url);
    void updateNewWindows();
    void onLoadingChanged(int status, const QUrl &url, bool failed, int errorCode);
    void onLoadProgress(int progress);
    void onRendererEnded();
    void onTooCostly(qint64 pid, qint64 growthBytes);
    void finishLoad(const QString &address, const QString &html);

    QPointer<QWebEngineView> m_view;
    // Owned by the view's control.
    ProgramPage *m_page = nullptr;
    // Owned by the page.
    PageUserAgent *m_userAgent = nullptr;
    LinkRouter m_links;
    LostEndSearch *m_lostEnd = nullptr;
    PageCostWatch *m_costWatch = nullptr;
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
    // The empty document that discard() loads, whose load is not reported.
    bool m_blankPending = false;
    // The current navigation's end was reported by the view itself (its page was dropped): the
    // engine's own end of it is not passed on.
    bool m_endReported = false;
    // The view ended the renderer of a page that cost too much; its end is not reported again.
    bool m_endingRenderer = false;
    // Counts navigations, so the source of a load that a newer one replaced is dropped.
    quint64 m_generation = 0;
};

} // namespace rz
