// The main window with the real engine against the demo content server: the fail-over over roots
// that refuse, answer with errors, lack the marker or never answer, the connection page, and what the
// page is told of its visibility behind the tray.
#include "ContentServerProcess.h"
#include "EventWait.h"
#include "FakeServices.h"
#include "TestEnvironment.h"
#include "base/SaveFile.h"
#include "core/notes/Calendar.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "gui/dialogs/Problems.h"
#include "gui/web/WebEngineWebView.h"
#include "gui/window/Main.h"
#include "gui/window/PageView.h"

#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

class FirstPageEndToEndTest : public ::testing::Test
{
protected:
    // Starts the server with the given roots and the window on them; false when the server did not
    // start. places, when given, names the root of each place of the server list.
    bool start(const QStringList &roots, int loadTimeoutMs = PageLoader::DefaultLoadTimeoutMs,
        bool trayAvailable = false, const QList<int> &places = {})
    {
        m_server = std::make_unique<test::ContentServerProcess>(roots);
        QString error;
        if (!m_server->start(&error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        m_state.paths = ProgramPaths::fromEnvironment();
        for (int i = 0; i < roots.size(); ++i)
            m_state.serverList << m_server->root(i);
        if (!places.isEmpty()) {
            m_state.serverList.clear();
            for (const int root : places)
                m_state.serverList << m_server->root(root);
        }
        m_state.newDay = 1;
        MainWindowOptions options;
        options.createView = &WebEngineWebView::create;
        options.loadTimeoutMs = loadTimeoutMs;
        options.trayAvailable = trayAvailable;
        m_window = std::make_unique<TfrmMain>(m_state, m_platform.services, m_messages, std::move(options));
        return true;
    }
    bool waitForPage(int timeoutMs = 20000)
    {
        return test::waitUntil(
            [this] {
                return m_state.navInfo.pageOk
                    && m_window->findChild<QFrame *>(QStringLiteral("pnProgress"))->isHidden();
            },
            timeoutMs);
    }
    WebView &view() const { return m_window->findChild<PageView *>()->view(); }
    // What the page itself is told of its visibility ("visible" or "hidden").
    QString pageVisibility() const
    {
        QString state;
        qobject_cast<QWebEngineView *>(view().widget())
            ->page()
            ->runJavaScript(QStringLiteral("document.visibilityState"),
                [&state](const QVariant &v) { state = v.toString(); });
        test::waitUntil([&state] { return !state.isEmpty(); }, 5000);
        return state;
    }
    QString notesFile() const
    {
        return ProgramPaths::fromEnvironment().ensureProgramFolder() + QStringLiteral("calendar.dat");
    }
    QString firstQuery() const
    {
        return m_state.navInfo.lastAddress.mid(m_state.navInfo.lastAddress.indexOf(u'?'));
    }

    // The notes file lives in the program folder under this temporary home.
    test::ScopedHome m_home;
    AppState m_state;
    test::FakePlatform m_platform;
    test::FakeMessageBoxes m_messages;
    std::unique_ptr<test::ContentServerProcess> m_server;
    std::unique_ptr<TfrmMain> m_window;
};

TEST_F(FirstPageEndToEndTest, ThePageComesFromTheThirdRootAfterARefusalAndAPageWithoutTheMarker)
{
    ASSERT_TRUE(start({ QStringLiteral("0:down"), QStringLiteral("0:nomarker"), QStringLiteral("0") }));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(m_state.serverIndex, 2);
    EXPECT_TRUE(m_state.navInfo.lastAddress.startsWith(QStringLiteral("http://") + m_server->root(2)));
    const QString query = QLatin1Char('/') + firstQuery();
    EXPECT_TRUE(query.endsWith(QLatin1String("&ft=1")));
    EXPECT_TRUE(m_server->requestTargets(0).isEmpty());
    EXPECT_EQ(m_server->requestTargets(1).value(0), query);
    EXPECT_EQ(m_server->requestTargets(2).value(0), query);
    EXPECT_TRUE(view().documentSource().contains(QLatin1String("<!--QX_OK-->")));
    EXPECT_EQ(m_window->findChild<QSystemTrayIcon *>()->toolTip(), QStringLiteral("Rozbudzik! - Gotowe!"));
    // Without a tray the window shows itself once the page is ready.
    EXPECT_TRUE(m_window->isVisible() && !m_window->isMinimized());
}

// What the engine and the loader report of each failing root is what the panel says; without a tray
// the window shows itself once the round is over.
TEST_F(FirstPageEndToEndTest, EachFailureSaysWhatHappenedAndTheWindowShowsAfterTheRound)
{
    ASSERT_TRUE(start({ QStringLiteral("0:down"), QStringLiteral("0:error=500"), QStringLiteral("0:nomarker"),
                          QStringLiteral("0:hang") },
        1500));
    PageLoader *loader = m_window->findChild<PageLoader *>();
    ASSERT_NE(loader, nullptr);
    QList<LoadFailure> failures;
    QStringList panelTexts;
    QObject::connect(loader, &PageLoader::loadFailed, [&](const LoadFailure &failure) {
        failures << failure;
        panelTexts << m_window->findChild<QLabel *>(QStringLiteral("lbConnError"))->text();
    });
    bool shownAtRoundEnd = false;
    QObject::connect(loader, &PageLoader::roundFailed, [&] {
        QTimer::singleShot(0, [&] { shownAtRoundEnd = m_window->isVisible() && !m_window->isMinimized(); });
    });
    ASSERT_TRUE(test::waitUntil([&] { return failures.size() >= 4; }, 20000));
    test::runFor(50);
    const LoadFailureKind kinds[] = { LoadFailureKind::Refused, LoadFailureKind::ErrorStatus,
        LoadFailureKind::NotContentPage, LoadFailureKind::TimedOut };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(failures[i].kind, kinds[i]) << failures[i].code;
        EXPECT_EQ(failures[i].serverRoot, m_server->root(i));
        EXPECT_EQ(panelTexts[i], loadFailureText(failures[i]));
        EXPECT_TRUE(panelTexts[i].contains(failedServerName(failures[i])));
    }
    EXPECT_EQ(failures[1].code, 500);
    EXPECT_TRUE(shownAtRoundEnd);
}

TEST_F(FirstPageEndToEndTest, AnErrorStatusFailsEvenWithTheMarkerAndEveryRootGetsTheSameQuery)
{
    ASSERT_TRUE(start({ QStringLiteral("0:error=500"), QStringLiteral("0:nomarker"), QStringLiteral("0") }));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(m_state.serverIndex, 2);
    const QString query = QLatin1Char('/') + firstQuery();
    for (int root = 0; root < 3; ++root)
        EXPECT_EQ(m_server->requestTargets(root).filter(QRegularExpression(QStringLiteral("^/\\?p="))),
            QStringList { query })
            << root;
    EXPECT_FALSE(view().documentSource().contains(QLatin1String("ERR_")));
}

TEST_F(FirstPageEndToEndTest, ARootThatNeverAnswersIsLeftAfterTheLoadTimeout)
{
    ASSERT_TRUE(start({ QStringLiteral("0:hang"), QStringLiteral("0") }, 1500));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(m_state.serverIndex, 1);
    EXPECT_EQ(m_server->requestTargets(0).size(), 1);
}

// A page without end is dropped once it costs what one page may, and the server that sent it is not
// asked again at once: its second place in the list is passed over for the next server.
TEST_F(FirstPageEndToEndTest, APageWithoutEndIsDroppedAndItsServerPassedOver)
{
    ASSERT_TRUE(start({ QStringLiteral("0:endless"), QStringLiteral("0") }, PageLoader::DefaultLoadTimeoutMs,
        false, { 0, 0, 1 }));
    ASSERT_TRUE(waitForPage(60000));
    EXPECT_EQ(m_state.serverIndex, 2);
    EXPECT_EQ(m_server->requestTargets(0).filter(QRegularExpression(QStringLiteral("^/\\?p="))).size(), 1);
    EXPECT_TRUE(view().documentSource().contains(QLatin1String("<!--QX_OK-->")));
}

// A delivered page whose renderer ends (a crash, or a page that takes all memory) is a failed page:
// the error panel, the next root, and the same query delivered there.
TEST_F(FirstPageEndToEndTest, APageWhoseRendererEndsFailsOverAndLoadsAgain)
{
    ASSERT_TRUE(start({ QStringLiteral("0"), QStringLiteral("0") }));
    ASSERT_TRUE(waitForPage());
    ASSERT_EQ(m_state.serverIndex, 0);
    const QString query = QLatin1Char('/') + firstQuery();
    qobject_cast<QWebEngineView *>(view().widget())->page()->load(QUrl(QStringLiteral("chrome://crash")));

    ASSERT_TRUE(test::waitUntil(
        [this] {
            return m_window->findChild<QFrame *>(QStringLiteral("pnConnError"))->isVisibleTo(m_window.get());
        },
        10000));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(m_state.serverIndex, 1);
    EXPECT_EQ(m_server->requestTargets(1).filter(QRegularExpression(QStringLiteral("^/\\?p="))),
        QStringList { query });
    EXPECT_TRUE(view().documentSource().contains(QLatin1String("<!--QX_OK-->")));
}

// Behind the tray icon the page is told that it is hidden, so the engine draws nothing for it and
// the page's own timers slow down; once the window shows, the page is visible.
TEST_F(FirstPageEndToEndTest, ThePageIsHiddenWhileTheWindowWaitsBehindTheTray)
{
    ASSERT_TRUE(start({ QStringLiteral("0") }, PageLoader::DefaultLoadTimeoutMs, true));
    ASSERT_TRUE(waitForPage());
    ASSERT_FALSE(m_window->isVisible());
    EXPECT_EQ(pageVisibility(), QStringLiteral("hidden"));

    m_window->showMainWindow(true);
    EXPECT_TRUE(test::waitUntil([this] { return pageVisibility() == QStringLiteral("visible"); }, 5000));
}

TEST_F(FirstPageEndToEndTest, TodaysNotesGoIntoTheInfoPageAtItsMarker)
{
    // A birthday note for the fake clock's today in the notes file, written by the store itself.
    {
        TCalendar notes(nullptr, notesFile(), *m_platform.clock);
        NoteRecord birthday;
        birthday.setEventType(ntBirthday);
        birthday.setTitle(
            QStringLiteral("Urodziny Łucji & Źdźisława $& <img src=x onerror=\"document.title='x'\">"));
        birthday.setDate(
            QDate(1990, m_platform.clock->now().date().month(), m_platform.clock->now().date().day()));
        notes.insert(birthday);
        ASSERT_TRUE(notes.save());
    }
    m_state.settings.setFirstGo(1);
    ASSERT_TRUE(start({ QStringLiteral("0") }));
    ASSERT_TRUE(waitForPage());
    TCalendar stored(nullptr, notesFile(), *m_platform.clock);
    ASSERT_TRUE(stored.load().ok());
    const QString block = stored.renderBlock();
    ASSERT_TRUE(block.contains(QStringLiteral("Urodziny Łucji &amp; Źdźisława $&")));

    // The merge runs in the page: read the body back from the engine.
    auto *engine = qobject_cast<QWebEngineView *>(view().widget());
    ASSERT_NE(engine, nullptr);
    QString body;
    bool done = false;
    engine->page()->runJavaScript(QStringLiteral("document.body.innerHTML"), [&](const QVariant &v) {
        body = v.toString();
        done = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return done; }, 10000));
    EXPECT_TRUE(body.contains(QStringLiteral("Urodziny Łucji &amp; Źdźisława $&amp; &lt;img src=x")))
        << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("<img src=\"x\""))) << "markup in a note is shown as text";
    EXPECT_FALSE(body.contains(QStringLiteral("<!--QX_CALENDAR-->"))) << "the marker is replaced";
    EXPECT_TRUE(body.contains(QStringLiteral("ev_birth.gif")));
}

TEST_F(FirstPageEndToEndTest, AnInstalledSkinChosenByNameSendsItsStyleWithTheRequests)
{
    TItemsCollectionItem summer = defaultSkin().value();
    summer.setName(QStringLiteral("Zimowa"));
    summer.setStyle(QStringLiteral("zima.css"));
    const TItemsCollectionItem *skins[] = { &summer };
    ASSERT_TRUE(saveFileAtomically(
        ProgramPaths::fromEnvironment().ensureProgramFolder() + QStringLiteral("zima.qxskin"),
        writeSkinFile(skins).value()));
    m_state.settings.setSkinName(QStringLiteral("Zimowa"));

    ASSERT_TRUE(start({ QStringLiteral("0") }));
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(m_state.skinStyle, QStringLiteral("zima.css"));
    EXPECT_EQ(m_state.skinIndex, 1) << "after the built-in skin";
    const QStringList requests = m_server->requestTargets(0).filter(QStringLiteral("/?p="));
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.first().contains(QStringLiteral("&style=zima.css&")))
        << requests.first().toStdString();
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_F(FirstPageEndToEndTest, TheConnectionPageShowsInPolish)
{
    test::FakeUrlOpener opener;
    TfrmProblems problems(opener, &WebEngineWebView::create);
    bool complete = false;
    QObject::connect(&problems.view(), &WebView::navigateComplete, [&] { complete = true; });
    // The failure's sentence comes first, in the page's letters, and the page says where the
    // servers are set.
    problems.showConnectionPage(
        LoadFailure { LoadFailureKind::NameNotFound, QStringLiteral("tresci.example.pl/"), -105 });
    ASSERT_TRUE(test::waitUntil([&] { return complete; }, 10000));
    const QString source = problems.view().documentSource();
    EXPECT_TRUE(source.contains(QStringLiteral("Problem z połączeniem")));
    EXPECT_TRUE(source.contains(QStringLiteral("Brak połączenia z Internetem")));
    EXPECT_TRUE(source.contains(QStringLiteral("Chwilowe problemy z serwerem")));
    EXPECT_TRUE(source.contains(QStringLiteral("„Serwery”")));
    const qsizetype reason = source.indexOf(
        QStringLiteral("Nie ma serwera o nazwie tresci.example.pl: ta nazwa nie istnieje. Serwery ustawisz w "
                       "konfiguracji, na stronie „Serwery”."));
    EXPECT_GE(reason, 0) << source.toStdString();
    EXPECT_LT(reason, source.indexOf(QStringLiteral("Program nie mógł nawiązać połączenia")));
}

} // namespace
} // namespace rz
