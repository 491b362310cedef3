// The news-source picker against the demo content server, with a scripted view for manual mode:
// the list however the server sends it, manual mode wherever the list cannot be had, the choice
// handed back, and the state one showing leaves to the next.
#include "gui/News.h"

#include "ContentServerProcess.h"
#include "EventWait.h"
#include "NewsSources.h"
#include "PointerEvents.h"
#include "Printers.h"
#include "ScriptedWebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

const QString ManualName = QStringLiteral("Nieznane źródło (wprowadzone ręcznie)");

// The expected list comes from server::newsSources(), in its order, rather than being written out
// here. Two tests pick rows 2 and 4 of it, so that table needs at least five sources.
QList<TNewsInfo> serverSources()
{
    QList<TNewsInfo> sources;
    for (const server::NewsSource &source : server::newsSources())
        sources.append({ source.number, source.name });
    return sources;
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

class NewsTest : public ::testing::Test
{
protected:
    // A failed assertion can leave a test with the dialog still open. Rejecting it here closes it
    // while the server and m_state still exist, since members are destroyed only after this body
    // has run. The pointer is null if start() never got as far as making the dialog.
    ~NewsTest() override
    {
        if (m_dialog)
            m_dialog->reject();
    }

    // Called once, before openOn(): the server must be running before its root addresses can be
    // put into m_state and the dialog made on them.
    void start(const QStringList &roots, int fetchTimeoutMs = TfrmNews::DefaultFetchTimeoutMs)
    {
        m_server = std::make_unique<test::ContentServerProcess>(roots);
        QString error;
        ASSERT_TRUE(m_server->start(&error)) << error.toStdString();
        // Root i lands at index i of serverList, so openOn(i) selects it through serverIndex
        // alone.
        for (int i = 0; i < roots.size(); ++i)
            m_state.serverList << m_server->root(i);
        m_dialog = std::make_unique<TfrmNews>(
            m_state,
            [this](QWidget *parent) {
                // The dialog takes ownership of the view. The raw pointer is noted before the
                // unique_ptr is handed over, so that the tests can read the navigations later.
                auto view = std::make_unique<test::ScriptedWebView>();
                view->control = new QWidget(parent);
                m_view = view.get();
                return view;
            },
            nullptr, fetchTimeoutMs);
    }
    // Shows the dialog on a root without waiting for it to close.
    void openOn(int root)
    {
        m_state.serverIndex = std::uint8_t(root);
        // The manual mode's view is made at its first use.
        if (m_view)
            m_view->navigations.clear();
        // The same dialog is opened again for each root. With older navigations cleared first, the
        // count in expectManualMode() covers this showing only.
        m_dialog->open();
    }
    bool waitForFetch(int timeoutMs = 10000)
    {
        // False means that the fetch was still running at the time limit. The default of 10 s is
        // below the dialog's own 15 s, so with the default fetch limit a stuck fetch fails here
        // instead of ending in manual mode.
        return test::waitUntil([this] { return !m_dialog->fetching(); }, timeoutMs);
    }
    void expectManualMode(int root)
    {
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Error);
        EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS | Tryb ręczny"));
        EXPECT_TRUE(m_dialog->edNewsManual()->isVisible());
        EXPECT_EQ(m_dialog->focusWidget(), m_dialog->edNewsManual()) << "the number is typed at once";
        // Exactly one navigation: the page is loaded once per showing. It is an assertion because
        // the next check reads the last address.
        ASSERT_EQ(m_view->navigations.size(), 1);
        // The root's address already ends in a slash, so the page name is joined straight to it.
        EXPECT_EQ(
            m_view->lastAddress(), QStringLiteral("http://") + m_server->root(root) + "getnews.php?t=full");
    }

    // m_dialog is declared after m_state and m_server and is therefore destroyed before them.
    AppState m_state;
    std::unique_ptr<test::ContentServerProcess> m_server;
    std::unique_ptr<TfrmNews> m_dialog;
    // Not owned, and null until manual mode is first used, so tests that may never reach that mode
    // check it before reading.
    test::ScriptedWebView *m_view = nullptr;
};

TEST_F(NewsTest, ListsEverySourceHoweverTheServerSendsIt)
{
    const QStringList roots = { QStringLiteral("0"), QStringLiteral("0/dir/"), QStringLiteral("0:chunks=5/1"),
        QStringLiteral("0:chunked=16"), QStringLiteral("0:chunked=7,chunks=3/0") };
    start(roots);
    QStringList names;
    for (const TNewsInfo &source : serverSources())
        names << source.name;
    for (int root = 0; root < roots.size(); ++root) {
        SCOPED_TRACE(roots.at(root).toStdString());
        openOn(root);
        // Checked straight after open(), before the wait lets events run, while the answer cannot
        // have been handled yet.
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);
        EXPECT_EQ(m_dialog->lbProgress()->text(), QStringLiteral("Pobieranie listy..."));
        ASSERT_TRUE(waitForFetch());
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
        EXPECT_EQ(m_dialog->sources(), serverSources());
        EXPECT_EQ(rows(m_dialog->lbNewsList()), names);
        // A finished list selects no row by itself, so there is nothing to confirm yet.
        EXPECT_FALSE(m_dialog->btOk()->isEnabled());
        EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS"));
        EXPECT_TRUE(m_dialog->edNewsManual()->isHidden());
        EXPECT_TRUE(!m_view || m_view->navigations.isEmpty());
        // Comparing the whole list also proves that there was a single request. The root's folder
        // is kept: "0/dir/" is asked for /dir/getnews.php, the others for /getnews.php.
        EXPECT_EQ(m_server->requestTargets(root),
            QStringList { root == 1 ? QStringLiteral("/dir/getnews.php") : QStringLiteral("/getnews.php") });
        m_dialog->reject();
    }
}

TEST_F(NewsTest, TurnsToManualModeWhereTheListCannotBeHad)
{
    const QStringList roots = { QStringLiteral("0:down"), QStringLiteral("0:error"),
        QStringLiteral("0:error=404"), QStringLiteral("0:nomarker"), QStringLiteral("0:nomarker,chunked=4"),
        QStringLiteral("0:hang"), QStringLiteral("0:stall"), QStringLiteral("0:slow=5000") };
    // Far shorter than the program's 15 s, so the hanging roots end the wait.
    start(roots, 600);
    // One dialog goes through all the failures in turn, so each showing after the first starts
    // from a dialog already in manual mode and must still fetch and load the page anew.
    for (int root = 0; root < roots.size(); ++root) {
        SCOPED_TRACE(roots.at(root).toStdString());
        openOn(root);
        ASSERT_TRUE(waitForFetch());
        expectManualMode(root);
        m_dialog->reject();
    }
}

TEST_F(NewsTest, ManualNumberComesBackAsTheOnlySource)
{
    // Root 0 leads to manual mode and root 1 gives the list, so one dialog can be taken from the
    // first to the second.
    start({ QStringLiteral("0:down"), QStringLiteral("0") });
    QWidget mainWindow;
    mainWindow.move(200, 100);
    QPixmap back(300, 240);
    back.fill(Qt::darkBlue);

    TNewsInfo chosen { 4, QStringLiteral("Sport - Piłka nożna") };
    bool typed = false;
    QTimer typist;
    // choose() returns only when the dialog closes, so the typing has to come from a timer running
    // inside it. It looks every 10 ms until the error page is up, then acts once.
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (typed || m_dialog->currentPage() != TfrmNews::Page::Error)
            return;
        typed = true;
        EXPECT_FALSE(m_dialog->btOk()->isEnabled());
        QTest::keyClicks(m_dialog->edNewsManual(), QStringLiteral("15"));
        EXPECT_TRUE(m_dialog->btOk()->isEnabled());
        QTest::keyClick(m_dialog->edNewsManual(), Qt::Key_Return);
    });
    typist.start(10);
    m_state.serverIndex = 0;
    ASSERT_TRUE(m_dialog->choose(mainWindow, back, chosen));
    // Both fields of the starting value, number 4 and its name, must be replaced.
    EXPECT_EQ(chosen, (TNewsInfo { 15, ManualName }));
    // The list shows the short text in its only row, while the source handed back carries the full
    // ManualName.
    EXPECT_EQ(rows(m_dialog->lbNewsList()), QStringList { QStringLiteral("Nieznane") });
    EXPECT_EQ(m_dialog->lbNewsList()->currentRow(), 0);
    // The place follows the main window at (200, 100): 200 + 112 = 312 and 100 + 172 = 272. The
    // size equals that of the 300 x 240 background picture.
    EXPECT_EQ(m_dialog->pos(), QPoint(312, 272));
    EXPECT_EQ(m_dialog->size(), QSize(300, 240));
    typist.stop();

    // A malformed number is taken as 0.
    openOn(0);
    ASSERT_TRUE(waitForFetch());
    // The text is set directly instead of typed, so it gets into the box whatever the box does
    // with single keys.
    m_dialog->edNewsManual()->setText(QStringLiteral("12a"));
    m_dialog->btOkClick();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), (TNewsInfo { 0, ManualName }));

    // The next showing lists the sources, and keeps the caption and the manual box as they were.
    openOn(1);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS | Tryb ręczny"));
    EXPECT_TRUE(m_dialog->edNewsManual()->isVisible());
    EXPECT_EQ(m_dialog->edNewsManual()->text(), QStringLiteral("12a"));
    ASSERT_TRUE(waitForFetch());
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    EXPECT_EQ(m_dialog->sources(), serverSources());
    QListWidget *list = m_dialog->lbNewsList();
    // visualItemRect() gives viewport coordinates, so the double click goes to the viewport and
    // not to the list itself. Row 2 is the third source, and the double click accepts it without
    // OK.
    const QRect third = list->visualItemRect(list->item(2));
    test::doubleClick(list->viewport(), third.center());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), serverSources().at(2));
}

TEST_F(NewsTest, OkWaitsForTheListAndASelection)
{
    // The delay keeps the fetch running while the first checks are made; the default limit is far
    // longer, so the list still arrives.
    start({ QStringLiteral("0:slow=300") });
    openOn(0);
    // A manual number left from an earlier showing enables OK, but OK does nothing while fetching.
    m_dialog->edNewsManual()->setText(QStringLiteral("3"));
    EXPECT_TRUE(m_dialog->btOk()->isEnabled());
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);

    ASSERT_TRUE(waitForFetch());
    ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    // No row selected: OK does nothing.
    m_dialog->btOkClick();
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->lbNewsList()->setFocus();
    // The manual box still holds 3, yet on the result page the selected row decides: row 4 gives
    // the fifth source.
    m_dialog->lbNewsList()->setCurrentRow(4);
    EXPECT_TRUE(m_dialog->btOk()->isEnabled());
    QTest::keyClick(m_dialog->lbNewsList(), Qt::Key_Return);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), serverSources().at(4));
}

TEST_F(NewsTest, CancelChangesNothingAndEndsTheFetch)
{
    start({ QStringLiteral("0:hang") }, 300);
    QWidget mainWindow;
    TNewsInfo chosen { 7, QStringLiteral("Kultura - Książki i Filmy") };
    // Cancelling at 50 ms falls well inside the 300 ms limit, so the fetch is still running. With
    // the dialog as context, the call is dropped if the dialog is gone.
    QTimer::singleShot(50, m_dialog.get(), [this] {
        EXPECT_TRUE(m_dialog->fetching());
        m_dialog->btCancel()->click();
    });
    // A cancelled choice returns false and must leave the caller's source as it was.
    EXPECT_FALSE(m_dialog->choose(mainWindow, QPixmap(), chosen));
    EXPECT_EQ(chosen, (TNewsInfo { 7, QStringLiteral("Kultura - Książki i Filmy") }));
    EXPECT_FALSE(m_dialog->fetching());
    // The time limit of the closed showing no longer turns anything to manual mode.
    test::runFor(500);
    // The 500 ms just waited go past the 300 ms limit, so a timer left running would have shown
    // the error page by now.
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);
    EXPECT_TRUE(!m_view || m_view->navigations.isEmpty());
}

} // namespace
} // namespace rz
