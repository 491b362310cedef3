#include "gui/web/WebEngineWebView.h"

#include "base/Logging.h"
#include "core/content/DesktopLinks.h"
#include "gui/web/PageScripts.h"
#include "gui/web/PageUserAgent.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace rz {

namespace {

// How often and how long the view looks for the document of a navigation whose end the engine lost.
constexpr int LostEndCheckMs = 50;
constexpr int LostEndLimitMs = 30000;
// How often the renderer's memory is looked at while a navigation runs.
constexpr int CostCheckMs = 100;

const QUrl &blankUrl()
{
    static const QUrl url(QStringLiteral("about:blank"));
    return url;
}

// Schemes of the documents the view shows itself. The engine hands a main-frame navigation of any
// other scheme to the desktop (QDesktopServices) once it is accepted, so those are refused.
bool isViewScheme(const QUrl &url)
{
    static const QLatin1String schemes[] = { QLatin1String("http"), QLatin1String("https"),
        QLatin1String("file"), QLatin1String("data"), QLatin1String("about"), QLatin1String("qrc") };
    const QString scheme = url.scheme();
    return std::any_of(std::begin(schemes), std::end(schemes), [&](QLatin1String s) { return scheme == s; });
}

// A page that only learns where a request for a new window leads and hands the address on.
class NewWindowCatcher final : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, WebEngineWebView *owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && m_owner) {
            m_owner->openNewWindow(url);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<WebEngineWebView> m_owner;
};

class ProgramPage final : public QWebEnginePage
{
public:
    ProgramPage(QWebEngineProfile *profile, QObject *parent, WebEngineWebView *owner)
        : QWebEnginePage(profile, parent)
        , m_owner(owner)
    {
    }

    // Requests for a new window that the user made (a click, not a script on its own) are handed to
    // the owner; without a handler, and for any other request, the engine drops them.
    void setNewWindowsExternal(bool external) { m_newWindows = external; }

    void takeNewWindow(QWebEngineNewWindowRequest &request)
    {
        if (m_newWindows && m_owner && request.isUserInitiated())
            request.openIn(new NewWindowCatcher(profile(), m_owner));
    }

protected:
    // The page's own boxes, shown as the engine would show them but modal to the view's window only,
    // so the program's other windows and its exit stay reachable. Past the owner's share a box is
    // answered at once as if cancelled: a page cannot keep the user answering boxes for ever.
    void javaScriptAlert(const QUrl &, const QString &message) override
    {
        if (takeDialog())
            showBox(QStringLiteral("Javascript Alert - %1"), message, QMessageBox::Ok);
    }

    bool javaScriptConfirm(const QUrl &, const QString &message) override
    {
        return takeDialog()
            && showBox(
                   QStringLiteral("Javascript Confirm - %1"), message, QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    }

    bool javaScriptPrompt(
        const QUrl &, const QString &message, const QString &defaultValue, QString *result) override
    {
        if (!takeDialog())
            return false;
        QInputDialog dialog(dialogParent());
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setWindowTitle(QStringLiteral("Javascript Prompt - %1").arg(url().toString()));
        dialog.setLabelText(message);
        dialog.setTextValue(defaultValue);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *result = dialog.textValue();
        return true;
    }

    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return !m_owner || m_owner->acceptNavigation(url, type, isMainFrame);
    }

    // New windows go through newWindowRequested, which says whether the user asked for one.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    bool takeDialog() { return m_owner && m_owner->takePageDialog(); }

    QWidget *dialogParent() const
    {
        auto *view = qobject_cast<QWidget *>(parent());
        return view ? view->window() : nullptr;
    }

    int showBox(const QString &title, const QString &message, QMessageBox::StandardButtons buttons)
    {
        QMessageBox box(
            QMessageBox::Information, title.arg(url().toString()), message, buttons, dialogParent());
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::WindowModal);
        return box.exec();
    }

    QPointer<WebEngineWebView> m_owner;
    bool m_newWindows = false;
};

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
    auto *page = new ProgramPage(programProfile(), m_view, this);
    m_view->setPage(page);
    m_userAgent = new PageUserAgent(page);
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->installEventFilter(this);

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool failed = info.status() != QWebEngineLoadingInfo::LoadSucceededStatus || info.isErrorPage();
        onLoadingChanged(info.status(), info.url(), failed, info.errorCode());
    });
    connect(page, &QWebEnginePage::loadProgress, this, &WebEngineWebView::onLoadProgress);
    m_costTimer = new QTimer(this);
    m_costTimer->setInterval(CostCheckMs);
    connect(m_costTimer, &QTimer::timeout, this, &WebEngineWebView::checkCost);
    connect(page, &QWebEnginePage::newWindowRequested, page, &ProgramPage::takeNewWindow);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &WebEngineWebView::onRendererEnded);
    // Assistive technology names the view by its document's title.
    connect(page, &QWebEnginePage::titleChanged, m_view, &QWidget::setAccessibleName);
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
    m_view->page()->setBackgroundColor(colour);
    rz::setBackgroundColor(m_view, colour);
}

void WebEngineWebView::navigate(const QString &address)
{
    if (!m_view)
        return;
    const QUrl url(address);
    beginLoad();
    m_pageDialogs = 0;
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
    m_view->page()->load(url);
}

void WebEngineWebView::showContent(const QByteArray &data, const QString &mimeType)
{
    if (!m_view)
        return;
    beginLoad();
    m_pageDialogs = 0;
    m_view->page()->setContent(data, mimeType);
}

void WebEngineWebView::stop()
{
    if (m_view)
        m_view->page()->triggerAction(QWebEnginePage::Stop);
}

void WebEngineWebView::discard()
{
    if (!m_view)
        return;
    stop();
    m_costTimer->stop();
    m_source.clear();
    m_hasDocument = false;
    // The document goes with the navigation to an empty one; the engine then frees the old one.
    m_blankPending = true;
    m_view->page()->load(blankUrl());
}

qint64 WebEngineWebView::rendererResidentBytes(qint64 &pid) const
{
    pid = m_view ? m_view->page()->renderProcessPid() : 0;
    if (pid <= 0)
        return -1;
    // The second field of statm is the resident size in pages.
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields.at(1).toLongLong(&ok) : 0;
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    return ok ? pages * pageSize : -1;
}

void WebEngineWebView::startCostWatch()
{
    m_costBase = rendererResidentBytes(m_costPid);
    m_costTimer->start();
}

void WebEngineWebView::checkCost()
{
    if (!m_navigationOpen) {
        m_costTimer->stop();
        return;
    }
    qint64 pid = 0;
    const qint64 now = rendererResidentBytes(pid);
    if (m_costBase < 0 || pid != m_costPid) {
        // The navigation's renderer did not exist yet when it began, or another one took over.
        m_costBase = now;
        m_costPid = pid;
        return;
    }
    if (now < 0 || now - m_costBase <= m_maxPageGrowth)
        return;
    const QString address = m_address;
    qCWarning(lcPage) << "page dropped: its renderer grew by" << (now - m_costBase) / (1 << 20)
                      << "MiB:" << address;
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
    m_externalLinks = std::move(handler);
    updateNewWindows();
}

void WebEngineWebView::setNewWindowHandler(std::function<void(const QUrl &)> handler)
{
    m_newWindows = std::move(handler);
    updateNewWindows();
}

void WebEngineWebView::updateNewWindows()
{
    if (m_view)
        static_cast<ProgramPage *>(m_view->page())->setNewWindowsExternal(m_externalLinks || m_newWindows);
}

bool WebEngineWebView::takePageDialog()
{
    if (m_pageDialogs >= MaxPageDialogs)
        return false;
    ++m_pageDialogs;
    return true;
}

bool WebEngineWebView::takeExternalOpen()
{
    if (!m_openClock.isValid())
        m_openClock.start();
    return m_openLimit.take(m_openClock.elapsed());
}

bool WebEngineWebView::mayLeave(const QUrl &url)
{
    if (mayGoToDesktop(url))
        return true;
    qCWarning(lcLinks) << "dropped a page's address that would open another program:"
                       << url.toString(QUrl::RemoveUserInfo);
    return false;
}

void WebEngineWebView::openExternally(const QUrl &url)
{
    if (m_externalLinks && takeExternalOpen() && mayLeave(url))
        m_externalLinks(url);
}

void WebEngineWebView::openNewWindow(const QUrl &url)
{
    if (!takeExternalOpen() || !mayLeave(url))
        return;
    if (m_newWindows)
        m_newWindows(url);
    else if (m_externalLinks)
        m_externalLinks(url);
}

bool WebEngineWebView::acceptNavigation(const QUrl &url, int type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    if (m_blankPending && url == blankUrl())
        return true;
    const bool byUser
        = type == QWebEnginePage::NavigationTypeBackForward || type == QWebEnginePage::NavigationTypeReload;
    const bool external = m_externalLinks && type == QWebEnginePage::NavigationTypeLinkClicked;
    // A scheme the view does not show would go from the engine straight to the desktop.
    const bool foreign = !isViewScheme(url);
    if (byUser || external || foreign) {
        m_refusedUrl = url;
        m_refusing = true;
        if (external)
            openExternally(url);
        else if (foreign)
            mayLeave(url);
        return false;
    }
    // A redirect continues the navigation; anything else replaces one whose end is still to come.
    if (m_navigationOpen && type != QWebEnginePage::NavigationTypeRedirect)
        m_replaced.insert(m_address);
    beginNavigation(url);
    if (type != QWebEnginePage::NavigationTypeRedirect || !m_costTimer->isActive())
        startCostWatch();
    return true;
}

void WebEngineWebView::beginLoad()
{
    // Whatever of an older load still arrives (its source, its renderer's end) is stale from here.
    ++m_generation;
    m_loading = true;
    m_rendererGone = false;
    m_endReported = false;
    stopLostEndSearch();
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
        stopLostEndSearch();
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
        if (m_lostEndChecks == 0)
            startLostEndSearch();
        return;
    }
    if (failed)
        Q_EMIT navigateError(address, errorCode);
    // The source comes back asynchronously; a navigation begun meanwhile makes it stale.
    const quint64 generation = m_generation;
    QPointer<WebEngineWebView> self(this);
    m_view->page()->toHtml([self, generation, address, failed](const QString &html) {
        if (!self || generation != self->m_generation)
            return;
        // A loaded document always has a source, except while a navigation that replaced another
        // one during this load is still replacing it (the engine folded the two, which happens with
        // the same address too): its document is looked for as for a lost end.
        if (html.isEmpty() && !failed && !self->m_replaced.isEmpty())
            self->startLostEndSearch();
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

void WebEngineWebView::startLostEndSearch()
{
    stopLostEndSearch();
    m_lostEndChecks = LostEndLimitMs / LostEndCheckMs;
    const quint64 search = m_lostEndSearch;
    QTimer::singleShot(LostEndCheckMs, this, [this, search] { lookForLostEnd(search); });
}

void WebEngineWebView::stopLostEndSearch()
{
    ++m_lostEndSearch;
    m_lostEndChecks = 0;
}

void WebEngineWebView::lookForLostEnd(quint64 search)
{
    if (!m_view || search != m_lostEndSearch)
        return;
    const QString address = m_address;
    if (--m_lostEndChecks == 0) {
        // No complete document came: the navigation is reported as failed, as a load that never
        // ends would be, rather than leaving the view busy for good.
        Q_EMIT navigateError(address, LostEndError);
        finishLoad(address, QString());
        return;
    }
    QPointer<WebEngineWebView> self(this);
    const auto current = [self, search] { return self && search == self->m_lostEndSearch; };
    const auto lookAgain = [self, search] {
        QTimer::singleShot(LostEndCheckMs, self, [self, search] { self->lookForLostEnd(search); });
    };
    m_view->page()->runJavaScript(QStringLiteral("document.readyState == 'complete' ? location.href : ''"),
        QWebEngineScript::ApplicationWorld, [self, address, current, lookAgain](const QVariant &href) {
            if (!current())
                return;
            if (QUrl(href.toString()) != QUrl(address)) {
                lookAgain();
                return;
            }
            self->m_view->page()->toHtml([self, address, current, lookAgain](const QString &html) {
                if (!current())
                    return;
                // A document still being replaced gives no source yet.
                if (html.isEmpty())
                    lookAgain();
                else
                    self->finishLoad(address, html);
            });
        });
}

void WebEngineWebView::finishLoad(const QString &address, const QString &html)
{
    m_navigationOpen = false;
    m_costTimer->stop();
    m_replaced.clear();
    stopLostEndSearch();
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
    m_view->page()->runJavaScript(replaceFirstInBodyScript(marker, text), QWebEngineScript::ApplicationWorld);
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
        m_view->page()->triggerAction(QWebEnginePage::Stop);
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
    QWebEngineHistory *history = m_view->page()->history();
    QList<QUrl> doomed;
    bool clearBackForward = false;
    const QList<QWebEngineHistoryItem> items = history->items();
    for (const QWebEngineHistoryItem &item : items) {
        if (shouldDelete(item.title(), item.url().toString())) {
            doomed << item.url();
            clearBackForward = true;
        }
    }
    int deleted = int(doomed.size());
    for (auto it = m_visited.begin(); it != m_visited.end();) {
        if (shouldDelete(QString(), it->toString())) {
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
        m_view->page()->profile()->clearVisitedLinks(doomed);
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
