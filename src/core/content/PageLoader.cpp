#include "core/content/PageLoader.h"

#include "base/Logging.h"
#include "core/content/PageAddress.h"

namespace rz {

PageLoader::PageLoader(AppState &state, const MachineFacts &facts, WebView &view, OneShotTimer &retryTimer,
    OneShotTimer &loadTimer, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_facts(facts)
    , m_view(view)
    , m_retryTimer(retryTimer)
    , m_loadTimer(loadTimer)
{
    m_retryTimer.setCallback([this] { onRetry(); });
    m_loadTimer.setCallback([this] { onLoadTimeout(); });
    connect(&m_view, &WebView::beforeNavigate, this, &PageLoader::onBeforeNavigate);
    connect(&m_view, &WebView::progressChange, this, &PageLoader::onProgressChange);
    connect(&m_view, &WebView::navigateComplete, this, &PageLoader::pageValidate);
    connect(
        &m_view, &WebView::navigateError, this, [this](const QString &, int code) { onNavigateError(code); });
}

QString PageLoader::connectingText(const QString &root)
{
    return QStringLiteral("Łączenie z ") + root;
}

QString PageLoader::waitingText()
{
    return QStringLiteral("Oczekiwanie...");
}

QString PageLoader::successMarker()
{
    return QStringLiteral("<!--QX_OK-->");
}

void PageLoader::reset()
{
    m_retryTimer.stop();
    m_state.serverIndex = 0;
    setConnErrorVisible(false);
}

void PageLoader::stopTimers()
{
    m_retryTimer.stop();
    m_loadTimer.stop();
}

void PageLoader::pressPageButton(PageButton button, bool evenWhenSelected)
{
    if (!evenWhenSelected && m_selected == button)
        return;
    setBusy(true);
    setConnErrorVisible(false);
    setSelectedPage(button);
    const QString page = button == PageButton::Humour ? QString::fromUtf16(PageHumour)
        : button == PageButton::Info                  ? QString::fromUtf16(PageInfo)
                                                      : QString::fromUtf16(PageHelp);
    // While the servers fail, help comes from the local content; the pending retry gives way to it.
    const QString localHelp = button == PageButton::Help ? localHelpAddress() : QString();
    if (!localHelp.isEmpty())
        m_retryTimer.stop();
    navigateTo(localHelp.isEmpty() ? pageAddress(page, m_state, m_facts) : localHelp);
}

void PageLoader::setSelectedPage(std::optional<PageButton> page)
{
    if (page == m_selected)
        return;
    m_selected = page;
    Q_EMIT selectedPageChanged(page);
}

QString PageLoader::localHelpAddress() const
{
    const QString &local = m_state.servers.localContentRoot();
    if (m_failure.kind == LoadFailureKind::None || local.isEmpty() || m_state.currentServerRoot() == local)
        return QString();
    return serverAddress(local) + buildQuery(QString::fromUtf16(PageHelp), m_state, m_facts);
}

void PageLoader::navigateTo(const QString &address)
{
    m_state.navInfo.lastAddress = address;
    if (m_state.currentServerRoot().isEmpty()) {
        failWithoutServer();
        return;
    }
    // A load still running is ended rather than waited for: the engine would replace it anyway,
    // and waiting on a server that never answers would never end.
    if (m_view.isBusy())
        m_view.stop();
    m_loadTimer.start(m_loadTimeoutMs);
    qCDebug(lcPage) << "page request" << address;
    m_view.navigate(address);
    m_state.newDay = 2;
}

void PageLoader::failWithoutServer()
{
    // No server to ask in this place (the local content has not given its root yet): the request
    // fails as an unreachable server's would, and the retry asks again later.
    if (m_view.isBusy())
        m_view.stop();
    qCDebug(lcPage) << "no server root for" << m_state.navInfo.lastAddress;
    onBeforeNavigate();
    m_loadTimer.stop();
    m_pendingFailure = LoadFailureKind::NoServer;
    m_state.navInfo.navFailed = true;
    pageValidate();
}

void PageLoader::onBeforeNavigate()
{
    NavInfo &nav = m_state.navInfo;
    nav.started = true;
    nav.pageOk = false;
    nav.validated = false;
    nav.navFailed = false;
    m_costlyFailure = false;
    m_pendingFailure = LoadFailureKind::None;
    m_errorCode = 0;
    m_loadTimer.start(m_loadTimeoutMs);
    setBusy(true);
    setProgressState(ProgressState::Searching);
}

void PageLoader::onNavigateError(int code)
{
    NavInfo &nav = m_state.navInfo;
    nav.navFailed = true;
    if (code == WebView::PageTooCostlyError || code == WebView::RendererEndedError)
        m_costlyFailure = true;
    // The engine's report of a load this loader ended itself (its timeout) says only that it stopped.
    if (!nav.validated && m_pendingFailure == LoadFailureKind::None) {
        m_pendingFailure = loadFailureKindOfCode(code);
        m_errorCode = code;
    }
}

void PageLoader::onProgressChange(int progress, int maximum)
{
    const NavInfo &nav = m_state.navInfo;
    if (progress > 0) {
        // Progress from a view that has not navigated yet belongs to no request of ours; making the
        // program busy for it would leave it busy with nothing to end that.
        if (!nav.started)
            return;
        setBusy(true);
        setGauge(progress, maximum);
        return;
    }
    if (progress == 0 && maximum == 0 && nav.started) {
        m_loadTimer.stop();
        if (m_busy)
            endOfLoad();
    }
}

void PageLoader::endOfLoad()
{
    pageValidate();
    if (!m_state.navInfo.pageOk)
        return;
    Q_EMIT pageDelivered();
    setBusy(false);
    qCInfo(lcPage, "page ready");
    Q_EMIT pageReady();
    m_view.focusDocument();
}

void PageLoader::pageValidate()
{
    NavInfo &nav = m_state.navInfo;
    if (nav.validated)
        return;
    const QString html = m_view.documentSource();
    if (!html.contains(successMarker()) || nav.navFailed) {
        nav.navFailed = false;
        m_failure = { m_pendingFailure == LoadFailureKind::None ? LoadFailureKind::NotContentPage
                                                                : m_pendingFailure,
            m_state.currentServerRoot(), m_errorCode };
        setProgressState(ProgressState::Searching);
        setConnErrorText(loadFailureText(m_failure));
        setConnErrorVisible(true);
        // After a costly failure the places of the same server are passed over.
        const QString failedRoot = m_state.currentServerRoot();
        qsizetype next = m_state.serverIndex + 1;
        while (
            m_costlyFailure && next < m_state.serverList.size() && m_state.serverList.at(next) == failedRoot)
            ++next;
        if (next >= m_state.serverList.size()) {
            m_state.serverIndex = 0;
            scheduleRetry(RoundPauseMs);
            setConnServerText(waitingText());
        } else {
            m_state.serverIndex = std::uint8_t(next);
            scheduleRetry(RetryMs);
        }
    } else {
        setProgressState(ProgressState::Downloading);
        setConnErrorVisible(false);
        m_failure = {};
        nav.pageOk = true;
    }
    nav.validated = true;
    if (!nav.pageOk)
        reportFailure();
}

void PageLoader::reportFailure()
{
    qCDebug(lcPage) << "page failed:" << loadFailureText(m_failure);
    if (!localHelpAddress().isEmpty())
        setHelpReachable(true);
    Q_EMIT loadFailed(m_failure);
    // The retry goes back to the first server exactly when the last one has failed.
    if (m_state.serverIndex == 0)
        Q_EMIT roundFailed();
}

void PageLoader::onRetry()
{
    m_retryTimer.stop();
    setConnServerText(connectingText(m_state.currentServerRoot()));
    navigateTo(repeatAddress(m_state.navInfo.lastAddress, m_state));
}

void PageLoader::onLoadTimeout()
{
    const NavInfo &nav = m_state.navInfo;
    if (!nav.validated) {
        m_pendingFailure = LoadFailureKind::TimedOut;
        // What the engine holds of a page that has not passed by now goes, however far it got.
        m_view.discard();
        m_state.navInfo.navFailed = true;
        m_costlyFailure = true;
        pageValidate();
        return;
    }
    m_view.stop();
    if (nav.pageOk && m_busy)
        endOfLoad();
}

void PageLoader::setBusy(bool busy)
{
    // Each busy step starts the gauge again from 0.
    if (busy)
        setGauge(0, m_gaugeMaximum);
    if (busy != m_busy) {
        m_busy = busy;
        Q_EMIT busyChanged(busy);
    }
    setHelpReachable(busy && !localHelpAddress().isEmpty());
}

void PageLoader::setHelpReachable(bool reachable)
{
    if (reachable == m_helpReachable)
        return;
    m_helpReachable = reachable;
    Q_EMIT helpReachableChanged(reachable);
}

void PageLoader::setProgressState(ProgressState state)
{
    if (state == m_progressState)
        return;
    m_progressState = state;
    Q_EMIT progressStateChanged(state);
}

void PageLoader::setGauge(int position, int maximum)
{
    if (position == m_gaugePosition && maximum == m_gaugeMaximum)
        return;
    m_gaugePosition = position;
    m_gaugeMaximum = maximum;
    Q_EMIT gaugeChanged(position, maximum);
}

void PageLoader::setConnErrorVisible(bool visible)
{
    if (visible == m_connErrorVisible)
        return;
    m_connErrorVisible = visible;
    Q_EMIT connErrorVisibleChanged(visible);
}

void PageLoader::setConnServerText(const QString &text)
{
    if (text == m_connServerText)
        return;
    m_connServerText = text;
    Q_EMIT connServerTextChanged(text);
}

void PageLoader::setConnErrorText(const QString &text)
{
    if (text == m_connErrorText)
        return;
    m_connErrorText = text;
    Q_EMIT connErrorTextChanged(text);
}

void PageLoader::scheduleRetry(int ms)
{
    m_retryTimer.start(ms);
}

} // namespace rz
