// The main window and the connection-problems dialog with a scripted view (no engine): creation,
// control places, busy state, the notes of the first page, placement, the window without a tray, close, the
// dialog.
#include "Children.h"
#include "EventWait.h"
#include "MainWindowFixture.h"
#include "NotesFakes.h"
#include "core/app/WindowRules.h"
#include "core/content/PageAddress.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesFile.h"
#include "gui/config/NotesPage.h"
#include "gui/dialogs/Problems.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/window/Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

using test::Ok;

// The window with a scripted view, its parts found by their names.
class MainWindowTest : public test::MainWindowFixture
{
};

TEST_F(MainWindowTest, CreationStartsTheFirstRequestWhileTheWindowIsHidden)
{
    struct Case
    {
        int firstGo;
        const char *page;
    };
    for (const Case c : { Case { 0, "humour" }, Case { 1, "info" }, Case { 2, "humour" } }) {
        m_state.settings.setFirstGo(std::uint8_t(c.firstGo));
        m_state.serverIndex = 2;
        m_state.newDay = 1;
        create();
        ASSERT_EQ(m_view->navigations.size(), 1);
        EXPECT_TRUE(m_view->lastAddress().startsWith(
            QStringLiteral("http://a.test/?p=%1&version=30&").arg(QLatin1String(c.page))));
        EXPECT_TRUE(m_view->lastAddress().endsWith(QLatin1String("&ft=1")));
        EXPECT_EQ(m_view->userAgent, QStringLiteral("QX/3.0.2"));
        // The engine's renderer was started before the request, not by it.
        EXPECT_EQ(m_view->warmedUpAt, 0);
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_FALSE(shown());
        EXPECT_TRUE(tray()->isVisible());
        EXPECT_EQ(tray()->toolTip(), QStringLiteral("Rozbudzik! - Pobieranie..."));
        EXPECT_FALSE(part<QFrame>("pnProgress")->isHidden());
        EXPECT_EQ(part<QLabel>("lbProgress")->text(), QStringLiteral("Wyszukiwanie serwera..."));
        EXPECT_TRUE(part<QProgressBar>("pbProgress")->isHidden());
        EXPECT_TRUE(part<QFrame>("pnConnError")->isHidden());
        EXPECT_FALSE(part<TGraphicButton>("btHumour")->isEnabled());
        EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(part<QStackedWidget>("nbMain")->currentIndex(), 0);
    }
}

TEST_F(MainWindowTest, TheWindowTakesItsPlaceAMomentAfterTheFirstRequestUnlessClosedMeanwhile)
{
    struct Case
    {
        bool tray;
        bool closeAtOnce;
    };
    for (const Case c :
        { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } }) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", closed at once " << c.closeAtOnce);
        create(c.tray, [](MainWindowOptions &options) { options.firstShowDelayMs = 50; });
        // The request is out; the window has neither a native window nor a tray icon yet.
        EXPECT_EQ(m_view->navigations.size(), 1);
        EXPECT_FALSE(m_window->testAttribute(Qt::WA_WState_Created));
        EXPECT_FALSE(tray()->isVisible());
        if (c.closeAtOnce)
            m_window->btCloseClick();
        test::runFor(200);
        if (c.closeAtOnce) {
            EXPECT_FALSE(m_window->isVisible());
            EXPECT_FALSE(tray()->isVisible());
        } else {
            EXPECT_EQ(tray()->isVisible(), c.tray);
            EXPECT_EQ(m_window->isVisible(), !c.tray);
            EXPECT_EQ(m_window->isMinimized(), !c.tray);
        }
        m_window.reset();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window takes its place as soon as the view reports the navigation begun (from the event loop,
// after the report), not only at the delay's end; and only once: a window the user has brought back
// meanwhile (from the tray, or from the taskbar without one) is not sent away again at the delay's end.
TEST_F(MainWindowTest, TheWindowTakesItsPlaceOnceWhenTheNavigationHasBegun)
{
    for (const bool trayAvailable : { true, false }) {
        SCOPED_TRACE(testing::Message() << "tray " << trayAvailable);
        create(trayAvailable, [](MainWindowOptions &options) { options.firstShowDelayMs = 300; });
        m_view->begin();
        EXPECT_FALSE(m_window->testAttribute(Qt::WA_WState_Created));
        EXPECT_FALSE(tray()->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(tray()->isVisible(), trayAvailable);
        EXPECT_EQ(m_window->isVisible(), !trayAvailable);
        EXPECT_EQ(m_window->isMinimized(), !trayAvailable);
        if (trayAvailable)
            m_window->trayIconClick();
        else
            m_window->showNormal();
        ASSERT_TRUE(shown());
        test::runFor(400);
        EXPECT_TRUE(shown());
        m_window.reset();
    }
}

// The system ends the session while the damaged-notes box of the window's creation is open: the
// closed window is not shown again, and the damaged file was put aside before the box opened.
TEST_F(MainWindowTest, AClosedWindowStaysClosedWhenTheNotesBoxOfItsCreationReturns)
{
    for (const bool trayAvailable : { true, false }) {
        SCOPED_TRACE(testing::Message() << "tray " << trayAvailable);
        const QString notes = m_state.paths.ensureProgramFolder() + QStringLiteral("calendar.dat");
        const QByteArray damaged(276, 'x');
        ASSERT_TRUE(test::writeFile(notes, damaged));
        QFile::remove(notes + QStringLiteral(".bak"));
        m_messages.answerFor = [this](const QString &text) {
            if (text == TCalendar::DamagedFileText)
                m_window->close();
            return MessageAnswer::Ok;
        };
        std::unique_ptr<QSignalSpy> closed;
        create(trayAvailable, [](MainWindowOptions &options) { options.firstShowDelayMs = 10; });
        closed = std::make_unique<QSignalSpy>(m_window.get(), &TfrmMain::closed);
        test::runFor(100);
        ASSERT_EQ(m_messages.shown.size(), 1);
        EXPECT_EQ(closed->count(), 1);
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_FALSE(tray()->isVisible());
        // The store finished its step after the box: the notes' bytes beside the file, which is empty.
        EXPECT_EQ(test::readFile(notes + QStringLiteral(".bak")), damaged);
        EXPECT_TRUE(test::readFile(notes).isEmpty());
        m_window.reset();
        m_messages.shown.clear();
        m_messages.answerFor = nullptr;
    }
}

// A window closed before its creation is done (the delay before its first place not yet over)
// opens none of the boxes of what the creation met.
TEST_F(MainWindowTest, AWindowClosedBeforeItsCreationIsDoneShowsNoBoxes)
{
    const QString folder = m_state.paths.ensureProgramFolder();
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("calendar.dat"), QByteArray(276, 'x')));
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("zla.qxskin"), "TPF0 bez nagłówka"));
    create(true, [](MainWindowOptions &options) { options.firstShowDelayMs = 50; });
    m_window->close();
    test::runFor(100);
    EXPECT_TRUE(m_messages.shown.isEmpty());
    EXPECT_FALSE(m_window->isVisible());
}

// The boxes of what the window's creation met (a damaged skin file, a damaged notes file) open
// once the creation is done, in the order met, with the window in its place and the notes file
// already put aside. A page delivered while one is open shows the window as at any other time
// (AutoShow, or no tray to wait behind), and the open box stays over it with the keys.
TEST_F(MainWindowTest, TheBoxesOfTheCreationOpenOnceItIsDoneAndStayOverTheWindow)
{
    struct Case
    {
        bool tray;
        bool autoShow;
    };
    for (const Case c : { Case { true, true }, Case { false, false }, Case { false, true } }) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", auto show " << c.autoShow);
        m_state.settings.setAutoShow(c.autoShow);
        const QString folder = m_state.paths.ensureProgramFolder();
        const QString notes = folder + QStringLiteral("calendar.dat");
        ASSERT_TRUE(test::writeFile(notes, QByteArray(276, 'x')));
        QFile::remove(notes + QStringLiteral(".bak"));
        ASSERT_TRUE(test::writeFile(folder + QStringLiteral("zla.qxskin"), "TPF0 bez nagłówka"));
        struct Opened
        {
            QString text;
            bool placed;
            bool notesAside;
        };
        std::vector<Opened> opened;
        QDialog box;
        box.setWindowModality(Qt::ApplicationModal);
        bool boxKeptTheKeys = false;
        m_messages.answerFor = [&](const QString &text) {
            const bool placed
                = c.tray ? tray()->isVisible() && !m_window->isVisible() : m_window->isMinimized();
            opened.push_back({ text, placed, QFileInfo::exists(notes + QStringLiteral(".bak")) });
            if (text == TCalendar::DamagedFileText) {
                // The box as the user has it: modal, over everything.
                box.show();
                QCoreApplication::processEvents();
                m_view->deliver(Ok);
                QCoreApplication::processEvents();
                boxKeptTheKeys = QApplication::activeWindow() == &box;
                box.hide();
            }
            return MessageAnswer::Ok;
        };
        create(c.tray);
        test::runFor(20);
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0].text, QStringLiteral("Invalid stream format"));
        EXPECT_EQ(m_messages.shown[0].caption, QStringLiteral("Rozbudzik!"));
        EXPECT_EQ(opened[1].text, TCalendar::DamagedFileText);
        EXPECT_EQ(m_messages.shown[1].caption, QStringLiteral("Błąd"));
        for (const Opened &o : opened) {
            EXPECT_TRUE(o.placed) << o.text.toStdString();
            EXPECT_TRUE(o.notesAside) << o.text.toStdString();
        }
        EXPECT_EQ(shown(), c.autoShow || !c.tray);
        EXPECT_TRUE(boxKeptTheKeys);
        EXPECT_EQ(tray()->toolTip(), QStringLiteral("Rozbudzik! - Gotowe!"));
        m_window.reset();
        m_messages.shown.clear();
        m_messages.answerFor = nullptr;
        QFile::remove(folder + QStringLiteral("zla.qxskin"));
    }
}

TEST_F(MainWindowTest, ControlsSitWhereTheDefaultSkinPutsThem)
{
    create();
    struct Case
    {
        const QWidget *widget;
        QRect geometry;
    };
    const Case cases[] = {
        { part<TGraphicButton>("btHumour"), { 303, 101, 98, 25 } },
        { part<TGraphicButton>("btInfo"), { 406, 101, 98, 25 } },
        { part<TGraphicButton>("btHelp"), { 86, 438, 24, 21 } },
        { part<TGraphicButton>("btClose"), { 483, 438, 24, 21 } },
        { part<QStackedWidget>("nbMain"), { 11, 130, 490, 301 } },
        { part<QPushButton>("btConnError"), { 320, 12, 86, 20 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
    EXPECT_EQ(m_window->size(), QSize(512, 460));
    EXPECT_EQ(m_view->background, QColor(Qt::white))
        << "until a page paints: the default skin's content area";
    EXPECT_EQ(part<QLabel>("lbDate")->text(), QStringLiteral("Niedziela, 13 grudnia"))
        << "the fake clock's today";
}

TEST_F(MainWindowTest, TheBusyCursorIsSetOnceAndRestoredOnce)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    create();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    m_view->begin();
    Q_EMIT m_view->progressChange(50, 100);
    Q_EMIT m_view->progressChange(70, 100);
    EXPECT_EQ(part<QProgressBar>("pbProgress")->value(), 70);
    m_view->end(Ok);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(part<QFrame>("pnProgress")->isHidden());
    EXPECT_TRUE(part<TGraphicButton>("btHumour")->isEnabled());
    EXPECT_EQ(part<TGraphicButton>("btHumour")->state(), TGraphicButton::gbSelected);
    // A second page request sets it again; the window going away restores it.
    m_window->btInfoClick();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    m_window.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The first page comes before the window has taken its first place: it finishes the creation (the
// note store) itself, before today's notes go into it.
TEST_F(MainWindowTest, TheFirstDeliveredPageGetsTheNotesThoughTheCreationWaitedForIt)
{
    {
        TCalendar notes(nullptr, notesFilePath(m_state.paths.ensureProgramFolder()), *m_platform.clock);
        notes.insert(test::makeNote(ntTask, QStringLiteral("Podlać kwiaty"), m_platform.clock->now().date()));
        ASSERT_TRUE(notes.save());
    }
    create(true, [](MainWindowOptions &options) { options.firstShowDelayMs = 60000; });
    ASSERT_TRUE(m_view->replacements.isEmpty());
    m_view->deliver(QStringLiteral("<html><body><!--QX_OK--><!--QX_CALENDAR--></body></html>"));
    ASSERT_EQ(m_view->replacements.size(), 1);
    EXPECT_TRUE(m_view->replacements[0].startsWith(QStringLiteral("<!--QX_CALENDAR--> -> ")));
    EXPECT_TRUE(m_view->replacements[0].contains(QStringLiteral("Podlać kwiaty")));
}

TEST_F(MainWindowTest, ADeliveredPageShowsTheWindowOnlyWhenAskedFor)
{
    create();
    m_view->deliver(Ok);
    EXPECT_FALSE(m_window->isVisible());

    m_state.settings.setAutoShow(true);
    m_state.settings.setWindowCentred(true);
    create();
    m_view->deliver(Ok);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(shown());
    EXPECT_FALSE(tray()->isVisible());
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(m_window->pos(), mainWindowPosition(work, QSize(512, 460), true));
    EXPECT_EQ(m_view->focusCalls, 2);
}

TEST_F(MainWindowTest, TheTrayShowsAndHidesTheWindow)
{
    m_state.settings.setAlwaysTop(true);
    create();
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_window->trayIconClick();
    EXPECT_TRUE(m_window->isVisible());
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(m_window->geometry(), QRect(mainWindowPosition(work, QSize(512, 460), false), QSize(512, 460)));
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    const QList<QAction *> items = tray()->contextMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Open"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(tray()->contextMenu()->defaultAction(), items[0]);
    EXPECT_TRUE(items[0]->font().bold());
}

TEST_F(MainWindowTest, WithoutATrayTheWindowKeepsATaskbarEntryAndShowsWhenThePageIsReady)
{
    create(false);
    EXPECT_TRUE(m_window->isMinimized());
    // Already where it will show: a desktop without a window manager shows it from the start.
    const QSize work = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(m_window->geometry(), QRect(mainWindowPosition(work, QSize(512, 460), false), QSize(512, 460)));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(tray()->isVisible());
    m_view->deliver(Ok);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->isMinimized());
}

// Without a tray nothing else would tell the user that no server gives a page: once the first round
// of servers has failed, the window shows itself with the error panel, as a click on the tray icon
// would; later rounds leave it where the user put it. With a tray the grey icon tells it.
TEST_F(MainWindowTest, WithoutATrayAFailedRoundShowsTheWindowWithTheErrorPanelOnce)
{
    for (const bool trayAvailable : { false, true }) {
        SCOPED_TRACE(testing::Message() << "tray " << trayAvailable);
        create(trayAvailable);
        ASSERT_FALSE(shown());
        m_view->refuse();
        m_view->refuse();
        EXPECT_FALSE(shown()) << "the round is not over";
        m_view->refuse();
        EXPECT_EQ(shown(), !trayAvailable);
        EXPECT_FALSE(part<QFrame>("pnConnError")->isHidden());
        if (trayAvailable)
            continue;
        EXPECT_EQ(m_window->pos(),
            mainWindowPosition(
                QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(512, 460), false));
        m_window->showMinimized();
        for (int i = 0; i < 6; ++i)
            m_view->refuse();
        EXPECT_TRUE(m_window->isMinimized()) << "not raised again by later rounds";
        m_window.reset();
    }
}

// The panel says what went wrong and where the servers are set, and help stays reachable through
// the local content while the named servers fail.
TEST_F(MainWindowTest, TheErrorPanelSaysWhyAndHelpStaysReachableThroughTheLocalContent)
{
    m_state.servers.setLocalContentRoot(QStringLiteral("127.0.0.1:4711/"));
    create();
    auto *help = part<TGraphicButton>("btHelp");
    EXPECT_FALSE(help->isEnabled()) << "busy with the first request";
    m_view->refuse();
    EXPECT_EQ(part<QLabel>("lbConnError")->text(),
        QStringLiteral(
            "Serwer a.test odmawia połączenia. Serwery ustawisz w konfiguracji, na stronie „Serwery”."));
    EXPECT_EQ(part<QPushButton>("btConnError")->accessibleDescription(), part<QLabel>("lbConnError")->text());
    EXPECT_TRUE(help->isEnabled());
    EXPECT_FALSE(part<TGraphicButton>("btHumour")->isEnabled());
    m_window->btHelpClick();
    EXPECT_TRUE(m_view->lastAddress().startsWith(QLatin1String("http://127.0.0.1:4711/?p=help&")));
    m_view->deliver(Ok);
    EXPECT_TRUE(help->isEnabled());
    EXPECT_EQ(help->state(), TGraphicButton::gbSelected);
}

TEST_F(MainWindowTest, AFailureShowsTheErrorPanelAndTheRetryNamesTheNextServer)
{
    create();
    m_view->refuse();
    EXPECT_FALSE(part<QFrame>("pnConnError")->isHidden());
    EXPECT_EQ(part<QLabel>("lbConnServer")->text(), QStringLiteral("Connecting..."));
    ASSERT_TRUE(test::waitUntil([this] { return m_view->navigations.size() == 2; }, 3000));
    EXPECT_EQ(part<QLabel>("lbConnServer")->text(), QStringLiteral("Łączenie z b.test/"));
    EXPECT_TRUE(m_view->lastAddress().startsWith(QLatin1String("http://b.test/?p=humour&")));
    EXPECT_EQ(m_state.serverIndex, 1);
}

TEST_F(MainWindowTest, ClosingCleansTheServersOutOfTheHistoryAndEndsTheRetries)
{
    create();
    m_view->history
        = QStringList { QStringLiteral("http://a.test/?p=humour"), QStringLiteral("http://example.org/"),
              QStringLiteral("http://example.org/go?to=http://c.test/x"), QStringLiteral("http://A.TEST/") };
    m_view->refuse();
    QSignalSpy closed(m_window.get(), &TfrmMain::closed);
    m_window->btCloseClick();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_view->history, QStringList({ "http://example.org/", "http://A.TEST/" }));
    test::runFor(700);
    EXPECT_EQ(m_view->navigations.size(), 1);
    m_window.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, AnEventPostedBeforeAHandlerRunsOnlyAfterTheHandlerHasFinished)
{
    // Tray clicks, timers and the page loading's events arrive through the event loop: none may run
    // half-way through a handler (between leaving the configuration and asking again for the info
    // page on OK, say), so a call posted just before a handler must find it finished.
    const auto notesPage = [this] { return m_window->findChild<NotesPage *>(); };
    struct Case
    {
        const char *handler;
        std::function<void()> before;
        std::function<void()> press;
    };
    const Case cases[] = {
        { "btConfigClick", [] {}, [this] { m_window->btConfigClick(); } },
        { "btCfgOKClick",
            [this] {
                m_window->btInfoClick();
                m_view->deliver(Ok);
                m_window->btConfigClick();
            },
            [this] { m_window->btCfgOKClick(); } },
        { "btCfgCancelClick", [this] { m_window->btConfigClick(); },
            [this] { m_window->btCfgCancelClick(); } },
        { "btNewsEditClick", [this] { m_window->btConfigClick(); }, [this] { m_window->btNewsEditClick(); } },
        { "btEventAddClick", [this] { m_window->btConfigClick(); }, [&] { notesPage()->btEventAddClick(); } },
        { "btEventEditClick", [this] { m_window->btConfigClick(); },
            [&] { notesPage()->btEventEditClick(); } },
        { "btConnErrorClick", [this] { m_view->refuse(); }, [this] { m_window->btConnErrorClick(); } },
        { "btCloseClick", [] {}, [this] { m_window->btCloseClick(); } },
    };
    for (const Case &c : cases) {
        create();
        c.before();
        QCoreApplication::processEvents();
        bool pressing = true;
        QStringList seenMeanwhile;
        int runs = 0;
        QMetaObject::invokeMethod(
            m_window.get(),
            [&] {
                ++runs;
                if (pressing)
                    seenMeanwhile << QStringLiteral("shown page %1, page requests %2")
                                         .arg(part<QStackedWidget>("nbMain")->currentIndex())
                                         .arg(m_view->navigations.size());
            },
            Qt::QueuedConnection);
        c.press();
        pressing = false;
        EXPECT_TRUE(seenMeanwhile.isEmpty())
            << c.handler << " let the posted call run inside it: " << seenMeanwhile.join(u'|').toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1) << c.handler;
    }
}

TEST_F(MainWindowTest, TheProblemsDialogShowsTheConnectionPageBesideTheMainWindow)
{
    test::FakeUrlOpener opener;
    test::ScriptedWebView *dialogView = nullptr;
    TfrmProblems *dialog = nullptr;
    create(true, [&](MainWindowOptions &options) {
        options.makeProblemsDialog = [&](QWidget &parent) {
            dialog = new TfrmProblems(
                opener,
                [&](QWidget *viewParent) {
                    auto view = std::make_unique<test::ScriptedWebView>();
                    view->control = new QWidget(viewParent);
                    dialogView = view.get();
                    return view;
                },
                &parent);
            return dialog;
        };
    });
    m_window->move(200, 100);
    m_view->refuse();

    bool errorTextHiddenMeanwhile = false;
    QTimer::singleShot(50, [&] {
        errorTextHiddenMeanwhile = part<QLabel>("lbConnError")->isHidden();
        dialog->accept();
    });
    m_window->btConnErrorClick();
    ASSERT_NE(dialog, nullptr) << "made at the first click";
    EXPECT_TRUE(errorTextHiddenMeanwhile);
    EXPECT_FALSE(part<QLabel>("lbConnError")->isHidden());
    EXPECT_EQ(dialog->pos(), QPoint(312, 272));
    // The page says first what went wrong, for which server.
    EXPECT_EQ(dialogView->content,
        TfrmProblems::connectionPage(
            LoadFailure { LoadFailureKind::Refused, QStringLiteral("a.test/"), -102 }));
    EXPECT_NE(dialogView->content, TfrmProblems::connectionPage());
    EXPECT_EQ(dialogView->contentType, QStringLiteral("text/html;charset=ISO-8859-2"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Problemy z połączeniem"));

    // The background is a copy, and the dialog takes its size.
    QPixmap back(320, 240);
    back.fill(Qt::blue);
    dialog->prepare(*m_window, back);
    back.fill(Qt::red);
    EXPECT_EQ(test::child<QLabel>(*dialog, "imBack")->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(dialog->size(), QSize(320, 240));

    // Links leave for the desktop's browser.
    ASSERT_TRUE(dialogView->externalLinks);
    dialogView->externalLinks(QUrl(QStringLiteral("http://example.org/")));
    EXPECT_EQ(opener.opened, QList<QUrl>({ QUrl(QStringLiteral("http://example.org/")) }));
}

} // namespace
} // namespace rz
