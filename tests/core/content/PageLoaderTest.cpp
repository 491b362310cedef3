// The page loading's state machine against a scripted view, a recorder of its signals and hand-fired
// timers: the load states, validation, the server sequence and the retries.
#include "core/content/PageLoader.h"

#include "FakeOneShotTimer.h"
#include "FakeServices.h"
#include "ScriptedWebView.h"
#include "core/content/PageAddress.h"
#include "core/content/ServerHistory.h"

#include <gtest/gtest.h>
#include <optional>

namespace rz {
namespace {

using FakeTimer = test::FakeOneShotTimer;

// What the loader reports, as the page view, the page buttons and the tray see it.
struct Recorder
{
    explicit Recorder(PageLoader &loader)
    {
        QObject::connect(&loader, &PageLoader::busyChanged, [this](bool on) {
            busy = on;
            log << QStringLiteral("busy %1").arg(on);
        });
        QObject::connect(&loader, &PageLoader::helpReachableChanged, [this](bool reachable) {
            if (reachable)
                log << QStringLiteral("help reachable");
        });
        QObject::connect(&loader, &PageLoader::selectedPageChanged, [this](std::optional<PageButton> page) {
            selected = page;
            if (page)
                log << QStringLiteral("select %1").arg(int(*page));
        });
        QObject::connect(&loader, &PageLoader::pageReady, [this] { log << QStringLiteral("ready"); });
        QObject::connect(&loader, &PageLoader::progressStateChanged, [this](ProgressState s) { state = s; });
        QObject::connect(&loader, &PageLoader::gaugeChanged, [this](int position, int) { gauge = position; });
        QObject::connect(
            &loader, &PageLoader::connErrorVisibleChanged, [this](bool visible) { connError = visible; });
        QObject::connect(
            &loader, &PageLoader::connServerTextChanged, [this](const QString &text) { connServer = text; });
        QObject::connect(&loader, &PageLoader::connErrorTextChanged,
            [this](const QString &text) { connErrorText = text; });
    }

    bool busy = false;
    ProgressState state = ProgressState::Searching;
    int gauge = 0;
    bool connError = false;
    // The page view's text until the loader names a server.
    QString connServer = QStringLiteral("Connecting...");
    QString connErrorText;
    std::optional<PageButton> selected;
    QStringList log;
};

// The two pages differ in what matters to the loader by the QX_OK comment alone; it makes a page
// count as delivered.
const QString Ok = QStringLiteral("<html><body>humor<!--QX_OK--></body></html>");
const QString NoMarker = QStringLiteral("<html><body>proxy error</body></html>");

class PageLoaderTest : public ::testing::Test
{
protected:
    PageLoaderTest()
    {
        m_state.serverList
            = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/"), QStringLiteral("c.test/") };
        m_state.newDay = 1;
        m_loader.reset();
        // The notes merge subscribes to delivered pages.
        QObject::connect(
            &m_loader, &PageLoader::pageDelivered, [this] { m_record.log << QStringLiteral("merge"); });
    }

    QString root(qsizetype i) const { return QStringLiteral("http://") + m_state.serverList.at(i); }
    QString humourAddress() const { return pageAddress(QStringLiteral("humour"), m_state, m_facts); }

    AppState m_state;
    test::FakeMachineFacts m_facts;
    test::ScriptedWebView m_view;
    FakeTimer m_retry;
    FakeTimer m_loadTimer;
    PageLoader m_loader { m_state, m_facts, m_view, m_retry, m_loadTimer };
    Recorder m_record { m_loader };
};

TEST_F(PageLoaderTest, WalksTheLoadStatesOfADeliveredPage)
{
    // Idle.
    EXPECT_FALSE(m_record.busy);
    EXPECT_FALSE(m_record.connError);

    // Requesting: busy, the first server asked with the full query, no history and no cache.
    const QString expected = humourAddress();
    m_loader.pressPageButton(PageButton::Humour);
    EXPECT_TRUE(m_record.busy);
    EXPECT_TRUE(m_loader.isBusy());
    EXPECT_FALSE(m_record.connError);
    ASSERT_EQ(m_view.navigations.size(), 1);
    EXPECT_EQ(m_view.navigations[0].address, expected);
    EXPECT_TRUE(expected.startsWith(root(0) + QStringLiteral("?p=humour&version=30&giud=")));
    EXPECT_TRUE(expected.endsWith(QLatin1String("&ft=1")));
    EXPECT_EQ(m_state.newDay, 2);
    EXPECT_EQ(m_record.selected, PageButton::Humour);
    EXPECT_EQ(m_state.navInfo.lastAddress, expected);

    // Loading.
    Q_EMIT m_view.beforeNavigate(expected);
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_record.state, ProgressState::Searching);
    EXPECT_TRUE(m_state.navInfo.started);
    Q_EMIT m_view.progressChange(40, 100);
    EXPECT_EQ(m_record.gauge, 40);

    // Downloading: validated at navigate-complete.
    m_view.source = Ok;
    Q_EMIT m_view.navigateComplete(expected);
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_record.state, ProgressState::Downloading);
    EXPECT_FALSE(m_record.connError);
    EXPECT_TRUE(m_state.navInfo.pageOk);

    // Shown: the notes merged before the busy state ends, then the page ready (the tray, the window), the
    // focus.
    m_record.log.clear();
    m_view.busy = false;
    Q_EMIT m_view.progressChange(0, 0);
    EXPECT_FALSE(m_record.busy);
    EXPECT_EQ(m_record.log, QStringList({ "merge", "busy 0", "ready" }));
    EXPECT_EQ(m_view.focusCalls, 1);
    EXPECT_FALSE(m_retry.active);
    EXPECT_FALSE(m_loadTimer.active);
    EXPECT_EQ(m_state.serverIndex, 0);
}

TEST_F(PageLoaderTest, AFailedLoadWaitsForItsRetryAndRepeatsTheQueryOnTheNextServer)
{
    m_loader.pressPageButton(PageButton::Humour);
    const QString first = m_view.lastAddress();
    m_view.refuse();

    // Waiting for retry.
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_record.state, ProgressState::Searching);
    EXPECT_TRUE(m_record.connError);
    EXPECT_EQ(m_record.connServer, QStringLiteral("Connecting..."));
    EXPECT_TRUE(m_retry.active);
    EXPECT_EQ(m_retry.interval, 500);
    EXPECT_EQ(m_view.navigations.size(), 1);
    EXPECT_FALSE(m_record.log.contains(QStringLiteral("ready")));

    // Requesting again, on the second server, with the very query of the first attempt ("&ft=1").
    m_retry.fireNow();
    EXPECT_EQ(m_record.connServer, QStringLiteral("Łączenie z b.test/"));
    EXPECT_TRUE(m_record.connError);
    ASSERT_EQ(m_view.navigations.size(), 2);
    EXPECT_EQ(m_view.navigations[1].address, root(1) + querySuffix(first));
    EXPECT_TRUE(m_view.navigations[1].address.endsWith(QLatin1String("&ft=1")));

    // Delivered there: the panel goes, the program stays on that server.
    m_view.deliver(Ok);
    EXPECT_FALSE(m_record.connError);
    EXPECT_FALSE(m_record.busy);
    EXPECT_EQ(m_state.serverIndex, 1);
}

TEST_F(PageLoaderTest, PlacesWithoutARootFailUntilTheLocalContentGivesItsRoot)
{
    // Nothing named, and the local content not serving yet.
    m_state.useServers();
    ASSERT_EQ(m_state.serverList, QStringList({ "", "", "" }));
    m_loader.pressPageButton(PageButton::Humour);
    EXPECT_TRUE(m_view.navigations.isEmpty()) << "no address without a host goes to the view";
    EXPECT_TRUE(m_record.busy);
    EXPECT_TRUE(m_record.connError);
    EXPECT_TRUE(m_retry.active);
    EXPECT_EQ(m_retry.interval, 500);
    EXPECT_FALSE(m_loadTimer.active);
    EXPECT_EQ(m_state.newDay, 1) << "nothing has been asked yet";
    const QString query = m_state.navInfo.lastAddress;
    m_retry.fireNow();
    m_retry.fireNow();
    EXPECT_EQ(m_retry.interval, 3000) << "the round of three places ends with the long pause";
    EXPECT_TRUE(m_view.navigations.isEmpty());

    // Its root comes meanwhile: the next retry asks it for the very first request ("&ft=1").
    m_state.setLocalContentRoot(QStringLiteral("127.0.0.1:4711/"));
    m_retry.fireNow();
    ASSERT_EQ(m_view.navigations.size(), 1);
    EXPECT_EQ(m_view.lastAddress(), QStringLiteral("http://127.0.0.1:4711/") + query);
    EXPECT_TRUE(m_view.lastAddress().endsWith(QLatin1String("&ft=1")));
    m_view.deliver(Ok);
    EXPECT_FALSE(m_record.busy);
    EXPECT_FALSE(m_record.connError);
}

TEST_F(PageLoaderTest, TriesTheServersInTurnWithoutLimit)
{
    struct Step
    {
        int triedServer;
        int pause;
        const char *panelAfterFailure;
    };
    const Step steps[] = {
        { 0, 500, "Connecting..." },
        { 1, 500, "Łączenie z b.test/" },
        { 2, 3000, "Oczekiwanie..." },
        { 0, 500, "Łączenie z a.test/" },
        { 1, 500, "Łączenie z b.test/" },
        { 2, 3000, "Oczekiwanie..." },
        { 0, 500, "Łączenie z a.test/" },
    };
    m_loader.pressPageButton(PageButton::Info);
    const QString query = querySuffix(m_view.lastAddress());
    for (const Step &step : steps) {
        EXPECT_EQ(m_view.lastAddress(), root(step.triedServer) + query);
        m_view.refuse();
        EXPECT_EQ(m_retry.interval, step.pause);
        EXPECT_EQ(m_record.connServer, QString::fromUtf8(step.panelAfterFailure));
        m_retry.fireNow();
    }
    EXPECT_EQ(m_view.navigations.size(), std::size(steps) + 1);
}

TEST_F(PageLoaderTest, LaterRequestsGoToTheServerThatAnswered)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.refuse();
    m_retry.fireNow();
    m_view.deliver(NoMarker);
    m_retry.fireNow();
    m_view.deliver(Ok);
    // Both kinds of failure move the program on: the first server refused, the second answered
    // without the marker, and the third delivered.
    EXPECT_EQ(m_state.serverIndex, 2);

    m_loader.pressPageButton(PageButton::Info);
    EXPECT_TRUE(m_view.lastAddress().startsWith(root(2) + QStringLiteral("?p=info&")));
    EXPECT_TRUE(m_view.lastAddress().endsWith(QLatin1String("&ft=2")));
}

TEST_F(PageLoaderTest, ALinkToAPageWithoutTheMarkerRetriesTheLastRequestedPage)
{
    m_loader.pressPageButton(PageButton::Humour);
    const QString requested = m_view.lastAddress();
    m_view.deliver(Ok);

    m_view.begin(root(0) + QStringLiteral("elsewhere.html"));
    EXPECT_TRUE(m_record.busy);
    m_view.end(NoMarker, false, root(0) + QStringLiteral("elsewhere.html"));
    EXPECT_TRUE(m_record.connError);
    EXPECT_EQ(m_retry.interval, 500);
    m_retry.fireNow();
    EXPECT_EQ(m_view.lastAddress(), root(1) + querySuffix(requested));
}

TEST_F(PageLoaderTest, ProgressAfterADeliveredPageRunsTheEndAgainButNotTheValidation)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.deliver(Ok);
    m_record.log.clear();
    m_view.source = NoMarker;

    Q_EMIT m_view.progressChange(60, 100);
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_record.gauge, 60);
    Q_EMIT m_view.progressChange(0, 0);
    EXPECT_EQ(m_record.log, QStringList({ "busy 1", "merge", "busy 0", "ready" }));
    EXPECT_EQ(m_view.focusCalls, 2);
    EXPECT_FALSE(m_record.connError);
    EXPECT_FALSE(m_retry.active);
}

TEST_F(PageLoaderTest, ProgressBeforeAnyNavigationIsIgnored)
{
    Q_EMIT m_view.progressChange(50, 100);
    Q_EMIT m_view.progressChange(0, 0);
    EXPECT_TRUE(m_record.log.isEmpty());
    EXPECT_FALSE(m_record.busy);
    EXPECT_FALSE(m_retry.active);
}

TEST_F(PageLoaderTest, TheEndOfALoadIsIgnoredWhileNotBusy)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.deliver(Ok);
    m_record.log.clear();
    Q_EMIT m_view.progressChange(0, 0);
    EXPECT_TRUE(m_record.log.isEmpty());
}

TEST_F(PageLoaderTest, PressingTheSelectedButtonAgainDoesNothing)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.deliver(Ok);
    m_record.log.clear();

    m_loader.pressPageButton(PageButton::Humour);
    EXPECT_EQ(m_view.navigations.size(), 1);
    EXPECT_TRUE(m_record.log.isEmpty());

    m_loader.pressPageButton(PageButton::Info);
    EXPECT_EQ(m_view.navigations.size(), 2);
    EXPECT_EQ(m_record.selected, PageButton::Info);
    EXPECT_EQ(m_record.log.first(), QStringLiteral("busy 1"));
    EXPECT_TRUE(m_record.log.contains(QStringLiteral("select 1")));
}

TEST_F(PageLoaderTest, APageIsDeliveredExactlyWhenTheMarkerIsAnywhereInIt)
{
    struct Case
    {
        const char *html;
        bool delivered;
    };
    const Case cases[] = {
        { "<html><body><!--QX_OK-->humor</body></html>", true },
        { "<html><body><!-- start <!--QX_OK--> end --></body></html>", true },
        { "<html><body>humor</body></html><!--QX_OK-->", true },
        { "<!--QX_OK-->", true },
        { "", false },
        { "<html><body>humor</body></html>", false },
        { "<html><body><!--qx_ok--></body></html>", false },
        { "<html><body><!-- QX_OK --></body></html>", false },
        { "<html><body>&lt;!--QX_OK--&gt;</body></html>", false },
    };
    for (const Case &c : cases) {
        m_state.serverIndex = 0;
        m_loader.pressPageButton(PageButton::Humour);
        m_view.deliver(QString::fromUtf8(c.html));
        EXPECT_EQ(m_state.navInfo.pageOk, c.delivered) << c.html;
        EXPECT_EQ(m_record.connError, !c.delivered) << c.html;
        EXPECT_EQ(m_retry.active, !c.delivered) << c.html;
        m_retry.active = false;
        m_loader.setSelectedPage(std::nullopt);
    }
}

TEST_F(PageLoaderTest, ANavigationErrorFailsThePageEvenWithTheMarker)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.begin();
    Q_EMIT m_view.navigateError(m_view.lastAddress(), 500);
    m_view.end(Ok);
    EXPECT_FALSE(m_state.navInfo.pageOk);
    EXPECT_TRUE(m_record.connError);
    EXPECT_EQ(m_state.serverIndex, 1);
    EXPECT_TRUE(m_retry.active);
    // The error flag does not outlive its navigation.
    m_retry.fireNow();
    m_view.deliver(Ok);
    EXPECT_TRUE(m_state.navInfo.pageOk);
}

TEST_F(PageLoaderTest, ALoadThatNeverEndsCountsAsFailedAfterTheLoadTimeout)
{
    m_loader.setLoadTimeout(250);
    m_loader.pressPageButton(PageButton::Humour);
    m_view.begin();
    EXPECT_TRUE(m_loadTimer.active);
    EXPECT_EQ(m_loadTimer.interval, 250);

    m_view.endOnStop = false;
    m_loadTimer.fireNow();
    EXPECT_EQ(m_view.stops, 1);
    EXPECT_TRUE(m_record.connError);
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_retry.interval, 500);
    m_retry.fireNow();
    EXPECT_TRUE(m_view.lastAddress().startsWith(root(1)));
    m_view.deliver(Ok);
    EXPECT_FALSE(m_record.busy);
    EXPECT_FALSE(m_loadTimer.active);
}

// A page that costs too much (not passed after the load timeout, dropped by the view for its size,
// or its renderer ended) is dropped from the view and not asked again from the same server at
// once: the places of that server that follow are passed over, and with none other left in the
// round the round's pause comes first. Other failures go to the very next place.
TEST_F(PageLoaderTest, ACostlyPageIsDroppedAndNotAskedAgainFromTheSameServerAtOnce)
{
    enum Failure
    {
        Timeout,
        TooCostly,
        RendererEnded,
        Refused
    };
    const struct
    {
        QStringList servers;
        int failingServer;
        Failure failure;
        int nextServer;
        int pause;
    } cases[] = {
        { { "a.test/", "a.test/", "b.test/" }, 0, Timeout, 2, 500 },
        { { "a.test/", "a.test/", "b.test/" }, 0, TooCostly, 2, 500 },
        { { "a.test/", "a.test/", "b.test/" }, 0, RendererEnded, 2, 500 },
        { { "a.test/", "a.test/", "b.test/" }, 0, Refused, 1, 500 },
        { { "a.test/", "a.test/", "a.test/" }, 0, Timeout, 0, 3000 }, // the local content in every place
        { { "a.test/", "a.test/", "a.test/" }, 0, Refused, 1, 500 },
        { { "a.test/", "b.test/", "b.test/" }, 1, TooCostly, 0, 3000 },
        { { "a.test/", "b.test/", "a.test/" }, 0, Timeout, 1, 500 },
        { { "a.test/" }, 0, Timeout, 0, 3000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.servers.join(u',').toStdString() + " failing " + std::to_string(c.failingServer)
            + " by " + std::to_string(c.failure));
        test::ScriptedWebView view;
        FakeTimer retry;
        FakeTimer loadTimer;
        m_state.serverList = c.servers;
        PageLoader loader(m_state, m_facts, view, retry, loadTimer);
        Recorder status(loader);
        loader.reset();
        m_state.serverIndex = std::uint8_t(c.failingServer);
        loader.pressPageButton(PageButton::Humour, true);
        view.begin();
        switch (c.failure) {
        case Timeout:
            view.endOnStop = false;
            loadTimer.fireNow();
            EXPECT_EQ(view.discards, 1);
            break;
        case TooCostly:
        case RendererEnded:
            Q_EMIT view.navigateError(view.lastAddress(),
                c.failure == TooCostly ? WebView::PageTooCostlyError : WebView::RendererEndedError);
            view.end(QString());
            break;
        case Refused:
            view.end(QString(), true);
            break;
        }
        EXPECT_EQ(m_state.serverIndex, c.nextServer);
        EXPECT_EQ(retry.interval, c.pause);
        EXPECT_EQ(status.connServer == PageLoader::waitingText(), c.pause == PageLoader::RoundPauseMs);
        retry.fireNow();
        EXPECT_TRUE(view.lastAddress().startsWith(QStringLiteral("http://") + c.servers.at(c.nextServer)));
        // The next page of that server is an ordinary one again.
        view.refuse();
        EXPECT_EQ(retry.interval, c.nextServer + 1 < c.servers.size() ? 500 : 3000);
    }
}

TEST_F(PageLoaderTest, TheEndReportedAfterATimedOutLoadChangesNothing)
{
    m_loader.setLoadTimeout(250);
    m_loader.pressPageButton(PageButton::Humour);
    m_view.begin();
    m_view.source = Ok;
    m_loadTimer.fireNow(); // the scripted view reports the stopped load's end at once
    EXPECT_EQ(m_state.serverIndex, 1);
    EXPECT_FALSE(m_state.navInfo.pageOk);
    EXPECT_TRUE(m_record.busy);
    EXPECT_EQ(m_retry.starts, QList<int>({ 500 }));
}

TEST_F(PageLoaderTest, ARequestWhileALoadRunsEndsThatLoadFirst)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.begin();
    // Without an end reported by the view, the new request must not wait for one: it stops the old
    // load once and navigates at once.
    m_view.endOnStop = false;
    m_loader.navigateTo(root(0) + QStringLiteral("?p=help"));
    EXPECT_EQ(m_view.stops, 1);
    EXPECT_EQ(m_view.lastAddress(), root(0) + QStringLiteral("?p=help"));
}

// The panel says what went wrong and for which server, from the view's error code, the missing
// marker or the loader's own time limit; the signal carries the same.
TEST_F(PageLoaderTest, TheErrorPanelSaysWhyTheRequestFailed)
{
    const QString where = QStringLiteral(" Serwery ustawisz w konfiguracji, na stronie „Serwery”.");
    struct Case
    {
        const char *what;
        int code; // 0: no error reported
        LoadFailureKind kind;
        QString text;
    };
    const Case cases[] = {
        { "no network", -106, LoadFailureKind::NoNetwork,
            QStringLiteral("Program nie może połączyć się z głownym serwerem. Sprawdź, czy komputer jest "
                           "podłączony do Internetu.") },
        { "name not found", -105, LoadFailureKind::NameNotFound,
            QStringLiteral("Nie ma serwera o nazwie a.test: ta nazwa nie istnieje.") + where },
        { "refused", -102, LoadFailureKind::Refused,
            QStringLiteral("Serwer a.test odmawia połączenia.") + where },
        { "timed out", -118, LoadFailureKind::TimedOut,
            QStringLiteral("Serwer a.test nie odpowiedział w wyznaczonym czasie.") + where },
        { "error status", 404, LoadFailureKind::ErrorStatus,
            QStringLiteral("Serwer a.test odpowiedział błędem 404.") + where },
        { "page too costly", -13, LoadFailureKind::TooCostly,
            QStringLiteral("Strona z serwera a.test była zbyt duża i została przerwana.") + where },
        { "connection reset", -101, LoadFailureKind::Other,
            QStringLiteral("Połączenie z serwerem a.test nie powiodło się (błąd -101).") + where },
        { "no marker", 0, LoadFailureKind::NotContentPage,
            QStringLiteral("Serwer a.test odpowiada, ale nie jest serwerem treści programu.") + where },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_loader.reset();
        m_loader.setSelectedPage(std::nullopt);
        QList<LoadFailure> reported;
        const auto connection = QObject::connect(
            &m_loader, &PageLoader::loadFailed, [&](const LoadFailure &f) { reported << f; });
        m_loader.pressPageButton(PageButton::Humour);
        m_view.begin();
        if (c.code != 0)
            Q_EMIT m_view.navigateError(m_view.lastAddress(), c.code);
        m_view.end(NoMarker);
        QObject::disconnect(connection);
        EXPECT_TRUE(m_record.connError);
        EXPECT_EQ(m_record.connErrorText, c.text);
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].kind, c.kind);
        EXPECT_EQ(reported[0].serverRoot, QStringLiteral("a.test/"));
        EXPECT_EQ(m_loader.lastFailure().kind, c.kind);
    }
}

TEST_F(PageLoaderTest, TheLoadersOwnLimitsSayNoAnswerOrNoServer)
{
    // A load that never ends: the stop's own report ("aborted") does not hide why it was stopped.
    m_loader.setLoadTimeout(250);
    m_loader.pressPageButton(PageButton::Humour);
    m_view.begin();
    m_loadTimer.fireNow();
    EXPECT_EQ(m_loader.lastFailure().kind, LoadFailureKind::TimedOut);
    EXPECT_TRUE(m_record.connErrorText.startsWith(QStringLiteral("Serwer a.test nie odpowiedział")));

    // No root in this place yet.
    m_state.useServers();
    m_loader.reset();
    m_loader.pressPageButton(PageButton::Info);
    EXPECT_EQ(m_loader.lastFailure().kind, LoadFailureKind::NoServer);
    EXPECT_TRUE(
        m_record.connErrorText.startsWith(QStringLiteral("Lokalna treść programu jeszcze nie działa.")));
}

TEST_F(PageLoaderTest, AWholeRoundOfFailedServersIsReportedOncePerRound)
{
    int rounds = 0;
    QObject::connect(&m_loader, &PageLoader::roundFailed, [&] { ++rounds; });
    m_loader.pressPageButton(PageButton::Humour);
    const int expected[] = { 0, 0, 1, 1, 1, 2 };
    for (const int after : expected) {
        m_view.refuse();
        EXPECT_EQ(rounds, after);
        m_retry.fireNow();
    }
    m_view.deliver(Ok);
    EXPECT_EQ(m_loader.lastFailure().kind, LoadFailureKind::None) << "a delivered page ends the failure";
}

// While the servers fail, help comes from the local content when it serves beside them; without it,
// or once a page came, help is asked of the servers like any page and waits for the load.
TEST_F(PageLoaderTest, HelpComesFromTheLocalContentWhileTheServersFail)
{
    m_loader.pressPageButton(PageButton::Humour);
    m_view.refuse();
    EXPECT_FALSE(m_record.log.contains(QStringLiteral("help reachable"))) << "no local content known";
    EXPECT_TRUE(m_loader.localHelpAddress().isEmpty());

    m_state.servers.setLocalContentRoot(QStringLiteral("127.0.0.1:4711/"));
    m_retry.fireNow();
    m_view.refuse();
    EXPECT_TRUE(m_record.log.contains(QStringLiteral("help reachable")));
    ASSERT_TRUE(m_retry.active);
    m_loader.pressPageButton(PageButton::Help);
    EXPECT_FALSE(m_retry.active) << "the retry gives way to the help page";
    EXPECT_TRUE(m_view.lastAddress().startsWith(QStringLiteral("http://127.0.0.1:4711/?p=help&")))
        << m_view.lastAddress().toStdString();
    EXPECT_EQ(m_record.selected, PageButton::Help);
    m_view.deliver(Ok);
    EXPECT_FALSE(m_record.busy);
    EXPECT_EQ(m_state.serverIndex, 2) << "the servers' place is kept";

    // A page came: help goes to the current server again.
    m_loader.setSelectedPage(std::nullopt);
    m_loader.pressPageButton(PageButton::Help);
    EXPECT_TRUE(m_view.lastAddress().startsWith(root(2) + QStringLiteral("?p=help&")));
}

TEST(ServerHistoryTest, AnEntryGoesWhenItsAddressContainsAServerRoot)
{
    const QStringList roots { QStringLiteral("qx.kalmora.pl/"), QStringLiteral("qx.kalmora.com/"),
        QStringLiteral("kalmora.dyndns.org/") };
    struct Case
    {
        const char *address;
        bool deleted;
    };
    // The search is for the root as written, closing slash included, anywhere in the address. So a
    // redirect that carries a root in its query goes too, while an address in capitals or without
    // the slash stays.
    const Case cases[] = {
        { "http://qx.kalmora.pl/?p=humour&ft=1", true },
        { "http://kalmora.dyndns.org/?p=info", true },
        { "http://elsewhere.example/redirect?to=http://qx.kalmora.com/page", true },
        { "http://QX.KALMORA.PL/?p=humour", false },
        { "http://qx.kalmora.pl", false },
        { "http://example.org/", false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(isServerHistoryEntry(QString::fromUtf8(c.address), roots), c.deleted) << c.address;
    // Every text contains the empty string, so an empty root has to be passed over, or it would
    // match the whole history.
    EXPECT_FALSE(isServerHistoryEntry(QStringLiteral("http://x/"), { QString() }));
}

} // namespace
} // namespace rz
