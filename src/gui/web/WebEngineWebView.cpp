#include "gui/web/WebEngineWebView.h"

#include "base/Logging.h"
#include "core/content/NavigationRule.h"
#include "gui/web/LostEndSearch.h"
#include "gui/web/PageScripts.h"
#include "gui/web/PageUserAgent.h"
#include "gui/web/ProgramPage.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <csignal>

namespace rz {

namespace {

const QUrl &blankUrl()
{
    static const QUrl url(QStringLiteral("about:blank"));
    return url;
}

NavigationKind navigationKind(int type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationKind::Redirect;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationKind::Reload;
    default:
        return NavigationKind::Typed;
    }
}

} // namespace

QWebEngineProfile *WebEngineWebView::programProfile()
{
    // The engine's default profile: off the record, so nothing is kept on disk (a named profile
    // without cache was also seen to stall on its first load). The engine creates it at its start
    // in any case; a profile of our own beside it would be a second one to set up.
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    // Set up once per profile, not again for every view made later.
    static QPointer<QWebEngineProfile> configured;
    if (configured != profile) {
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        configured = profile;
    }
    return profile;
}

WebEngineWebView::WebEngineWebView(QWidget *parentWidget, QObject *parent)
    : WebView(parent)
    , m_view(new QWebEngineView(parentWidget))
{
    m_page = new ProgramPage(programProfile(), m_view, [this](const QUrl &url, int type, bool isMainFrame) {
        return acceptNavigation(url, type, isMainFrame);
    });
    m_view->setPage(m_page);
    m_userAgent = new PageUserAgent(m_page);
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->installEventFilter(this);

    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool failed = info.status() != QWebEngineLoadingInfo::LoadSucceededStatus || info.isErrorPage();
        onLoadingChanged(info.status(), info.url(), failed, info.errorCode());
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, &WebEngineWebView::onLoadProgress);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &WebEngineWebView::onRendererEnded);
    // Assistive technology names the view by its document's title.
    connect(m_page, &QWebEnginePage::titleChanged, m_view, &QWidget::setAccessibleName);

    m_costWatch = new PageCostWatch(
        [page = QPointer<QWebEnginePage>(m_page)] { return page ? page->renderProcessPid() : 0; }, this);
    connect(m_costWatch, &PageCostWatch::tooCostly, this, &WebEngineWebView::onTooCostly);
    m_lostEnd = new LostEndSearch(m_page, this);
    connect(m_lostEnd, &LostEndSearch::found, this, &WebEngineWebView::finishLoad);
    connect(m_lostEnd, &LostEndSearch::gaveUp, this, [this](const QString &address) {
        Q_EMIT navigateError(address, LostEndError);
        finishLoad(address, QString());
    });
}

std::unique_ptr<WebView> WebEngineWebView::create(QWidget *parentWidget)
{
    return std::make_unique<WebEngineWebView>(parentWidget);
}

WebEngineWebView::~WebEngineWebView()
{
    // The page goes with its control, before the profile it uses.
    delete m_view.data();
}

QWidget *WebEngineWebView::widget() const
{
    return m_view;
}

void WebEngineWebView::setBackgroundColor(const QColor &colour)
{
    if (!m_view)
        return;
    // The engine clears the page's area in this colour until the renderer's first frame arrives,
    // which takes a moment after a hidden view is first shown; the widget's own background covers
    // the time before the engine's surface exists.
    m_page->setBackgroundColor(colour);
    rz::setBackgroundColor(m_view, colour);
}

void WebEngineWebView::navigate(const QString &address)
{
    if (!m_view)
        return;
    const QUrl url(address);
    beginLoad();
    m_page->startRequest();
    const bool needsHost = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.isEmpty() || (needsHost && url.host().isEmpty())) {
        // The engine would not start a load at all; report a failed one so the caller goes on.
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, generation, address] {
            if (generation != m_generation)
                return;
            Q_EMIT beforeNavigate(address);
            Q_EMIT navigateError(address, -300);
            finishLoad(address, m_source);
        });
        return;
    }
    m_page->load(url);
}

void WebEngineWebView::showContent(const QByteArray &data, const QString &mimeType)
{
    if (!m_view)
        return;
    beginLoad();
    m_page->startRequest();
    m_page->setContent(data, mimeType);
}

void WebEngineWebView::stop()
{
    if (m_view)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineWebView::discard()
{
    if (!m_view)
        return;
    stop();
    m_costWatch->stop();
    m_source.clear();
    m_hasDocument = false;
    // The document goes with the navigation to an empty one; the engine then frees the old one.
    m_blankPending = true;
    m_page->load(blankUrl());
}

void WebEngineWebView::onTooCostly(qint64 pid, qint64 growthBytes)
{
    if (!m_navigationOpen)
        return;
    const QString address = m_address;
    qCWarning(lcPage) << "page dropped: its renderer grew by" << growthBytes / (1 << 20) << "MiB:" << address;
    // A renderer busy with such a page keeps growing on what it has received even after a stop and
    // a new document, so it is ended: all it holds goes back at once, and the next load starts a
    // fresh one. Its end, and the engine's end of this load, are not passed on.
    m_endReported = true;
    m_endingRenderer = true;
    stop();
    m_source.clear();
    m_hasDocument = false;
    if (::kill(pid_t(pid), SIGKILL) != 0) {
        m_endingRenderer = false;
        discard();
    }
    Q_EMIT navigateError(address, PageTooCostlyError);
    finishLoad(address, QString());
}

void WebEngineWebView::setExternalLinkHandler(std::function<void(const QUrl &)> handler)
{
    m_links.setLinkHandler(std::move(handler));
    updateNewWindows();
}

void WebEngineWebView::setNewWindowHandler(std::function<void(const QUrl &)> handler)
{
    m_links.setNewWindowHandler(std::move(handler));
    updateNewWindows();
}

void WebEngineWebView::updateNewWindows()
{
    if (!m_view)
        return;
    if (m_links.newWindowsGoOutside())
        m_page->setNewWindowHandler([this](const QUrl &url) { m_links.openNewWindow(url); });
    else
        m_page->setNewWindowHandler({});
}

bool WebEngineWebView::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (m_blankPending && url == blankUrl())
        return true;
    const NavigationKind kind = navigationKind(type);
    const NavigationVerdict verdict = navigationVerdict(kind, url, m_links.linksGoOutside());
    if (verdict != NavigationVerdict::Load) {
        if (verdict == NavigationVerdict::HandOut)
            m_links.openLink(url);
        else if (verdict == NavigationVerdict::Drop)
            LinkRouter::mayLeave(url); // logs an address that would have opened another program
        m_refusedUrl = url;
        m_refusing = true;
        return false;
    }
    // A redirect continues the navigation; anything else replaces one whose end is still to come.
    if (m_navigationOpen && kind != NavigationKind::Redirect)
        m_replaced.insert(m_address);
    beginNavigation(url);
    if (kind != NavigationKind::Redirect || !m_costWatch->isActive())
        m_costWatch->start();
    return true;
}

void WebEngineWebView::beginLoad()
{
    // Whatever of an older load still arrives (its source, its renderer's end) is stale from here.
    ++m_generation;
    m_loading = true;
    m_rendererGone = false;
    m_endReported = false;
    m_lostEnd->stop();
}

void WebEngineWebView::beginNavigation(const QUrl &url)
{
    beginLoad();
    m_navigationOpen = true;
    m_address = url.toString();
    m_visited.insert(url);
    Q_EMIT beforeNavigate(url.toString());
}

void WebEngineWebView::onLoadingChanged(int status, const QUrl &url, bool failed, int errorCode)
{
    if (m_blankPending && url == blankUrl()) {
        if (status != QWebEngineLoadingInfo::LoadStartedStatus)
            m_blankPending = false;
        return;
    }
    if (m_refusing && url == m_refusedUrl) {
        if (status != QWebEngineLoadingInfo::LoadStartedStatus)
            m_refusing = false;
        return;
    }
    if (status == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_loading = true;
        // The engine reports this load itself.
        m_lostEnd->stop();
        return;
    }
    // The end of a load whose renderer ended, or whose page the view dropped, has been reported already.
    if (m_rendererGone || m_endReported)
        return;
    const QString address = url.toString();
    if (address != m_address && m_replaced.contains(address)) {
        // The end of a navigation a newer one replaced. When the newer one began just as this one
        // ended, the engine folds both into this load and never reports an end for the newer one:
        // its document then turns up without an end. Until the engine reports a load of its own,
        // the view looks for that document itself.
        if (!m_lostEnd->isRunning())
            m_lostEnd->start(m_address);
        return;
    }
    if (failed)
        Q_EMIT navigateError(address, errorCode);
    // The source comes back asynchronously; a navigation begun meanwhile makes it stale.
    const quint64 generation = m_generation;
    QPointer<WebEngineWebView> self(this);
    m_page->toHtml([self, generation, address, failed](const QString &html) {
        if (!self || generation != self->m_generation)
            return;
        // A loaded document always has a source, except while a navigation that replaced another
        // one during this load is still replacing it (the engine folded the two, which happens with
        // the same address too): its document is looked for as for a lost end.
        if (html.isEmpty() && !failed && !self->m_replaced.isEmpty())
            self->m_lostEnd->start(self->m_address);
        else
            self->finishLoad(address, html);
    });
}

void WebEngineWebView::onRendererEnded()
{
    // The document went with its renderer: a shown page is as lost as one that failed to load, and a
    // load under way never ends on its own (its source would never come). Either way the view reports
    // a failed load of its address, so the caller fails over as for any failed page; the engine's
    // own end of a running load is not passed on.
    ++m_generation;
    m_rendererGone = true;
    if (m_endingRenderer) {
        // Ended by the view for a page that cost too much: that load's end was reported already.
        m_endingRenderer = false;
        return;
    }
    m_source.clear();
    m_hasDocument = false;
    const bool wasLoading = m_loading;
    m_loading = true;
    const QString address = m_address.isEmpty() && m_view ? m_view->url().toString() : m_address;
    const quint64 generation = m_generation;
    // Reported from the event loop: a handler may load again, which the engine does not take from
    // inside this signal.
    QTimer::singleShot(0, this, [this, generation, wasLoading, address] {
        if (generation != m_generation)
            return;
        if (!wasLoading)
            Q_EMIT beforeNavigate(address);
        Q_EMIT navigateError(address, RendererEndedError);
        finishLoad(address, QString());
    });
}

void WebEngineWebView::finishLoad(const QString &address, const QString &html)
{
    m_navigationOpen = false;
    m_costWatch->stop();
    m_replaced.clear();
    m_lostEnd->stop();
    m_source = html;
    m_hasDocument = !html.isEmpty();
    Q_EMIT navigateComplete(address);
    m_loading = false;
    Q_EMIT progressChange(0, 0);
}

void WebEngineWebView::onLoadProgress(int progress)
{
    if (m_refusing || !m_loading || progress <= 0)
        return;
    Q_EMIT progressChange(progress, 100);
}

void WebEngineWebView::replaceFirstInBody(const QString &marker, const QString &text)
{
    if (!m_view || !m_hasDocument || marker.isEmpty())
        return;
    m_page->runJavaScript(replaceFirstInBodyScript(marker, text), QWebEngineScript::ApplicationWorld);
}

void WebEngineWebView::focusDocument()
{
    if (m_view && m_hasDocument)
        m_view->setFocus(Qt::OtherFocusReason);
}

void WebEngineWebView::warmUp()
{
    // The engine makes a page's empty document, and has a renderer process made for it, at the
    // page's first use; stopping a page that loads nothing is a use that changes nothing. The
    // renderer then gets ready while the caller goes on, and the first request finds it further
    // along. (A script for the empty document would do too, but its world costs milliseconds.)
    if (m_view)
        m_page->triggerAction(QWebEnginePage::Stop);
}

void WebEngineWebView::setUserAgent(const QString &userAgent)
{
    if (m_view)
        m_userAgent->set(userAgent);
}

int WebEngineWebView::cleanHistory(const HistoryFilter &shouldDelete)
{
    if (!m_view || !shouldDelete)
        return 0;
    // The engine cannot delete single back and forward entries, only all of them; visited links it
    // can delete one by one but not list, so the addresses this view showed stand in for that list.
    QWebEngineHistory *history = m_page->history();
    QList<QUrl> doomed;
    bool clearBackForward = false;
    const QList<QWebEngineHistoryItem> items = history->items();
    for (const QWebEngineHistoryItem &item : items) {
        if (shouldDelete(item.url().toString())) {
            doomed << item.url();
            clearBackForward = true;
        }
    }
    int deleted = int(doomed.size());
    for (auto it = m_visited.begin(); it != m_visited.end();) {
        if (shouldDelete(it->toString())) {
            if (!doomed.contains(*it)) {
                doomed << *it;
                ++deleted;
            }
            it = m_visited.erase(it);
        } else {
            ++it;
        }
    }
    if (!doomed.isEmpty())
        m_page->profile()->clearVisitedLinks(doomed);
    if (clearBackForward)
        history->clear();
    return deleted;
}

bool WebEngineWebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine draws into a child control created later; watch its mouse buttons too.
        if (watched == m_view) {
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton)
            return true;
        break;
    }
    default:
        break;
    }
    return WebView::eventFilter(watched, event);
}

} // namespace rz
