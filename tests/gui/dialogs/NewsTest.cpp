// The news-source picker with a news client pointed at a server inside the test, its time limit
// fired by hand, and a scripted view for manual mode: the list as it arrives, manual mode wherever
// the list cannot be had, the choice handed back, and the state one showing leaves to the next.
#include "gui/dialogs/News.h"

#include "Children.h"
#include "EventWait.h"
#include "FakeOneShotTimer.h"
#include "ModalAnswer.h"
#include "NewsReplies.h"
#include "NewsServer.h"
#include "PointerEvents.h"
#include "Printers.h"
#include "ScriptedWebView.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"
#include "base/Opml.h"
#include "gui/dialogs/QtMessageBoxes.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

namespace rz {
namespace {

const QString ManualName = QStringLiteral("Nieznane źródło (wprowadzone ręcznie)");

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QStringList names(const QList<TNewsInfo> &sources)
{
    QStringList texts;
    for (const TNewsInfo &source : sources)
        texts << source.name;
    return texts;
}

class NewsTest : public ::testing::Test
{
protected:
    NewsTest() { makeDialog(); }
    ~NewsTest() override { m_dialog->reject(); }

    // A dialog (in place of the one there was) with a client of its own.
    void makeDialog(NewsListEditing editing = {})
    {
        m_dialog.reset();
        m_view = nullptr;
        m_limit = new test::FakeOneShotTimer;
        m_client = new NewsClient(nullptr, std::unique_ptr<OneShotTimer>(m_limit));
        m_dialog = std::make_unique<TfrmNews>(
            m_state,
            [this](QWidget *parent) {
                auto view = std::make_unique<test::ScriptedWebView>();
                view->control = new QWidget(parent);
                m_view = view.get();
                return view;
            },
            nullptr, m_client, std::move(editing));
    }

    // Shows the dialog on a server root without waiting for it to close.
    void openOn(const QString &root)
    {
        m_state.serverList = { root };
        m_state.serverIndex = 0;
        // The manual mode's view is made at its first use.
        if (m_view)
            m_view->navigations.clear();
        m_dialog->open();
    }
    // Shows the dialog on the test's server and waits for the request.
    void openOnServer(const QString &path = {})
    {
        const qsizetype before = m_server.requests().size();
        openOn(m_server.root(path));
        ASSERT_TRUE(m_server.waitForRequests(before + 1));
    }
    bool waitForFetch()
    {
        return test::waitUntil([this] { return !m_client->isFetching(); }, 5000);
    }
    void expectManualMode(const QString &root)
    {
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Error);
        EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS | Tryb ręczny"));
        EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isVisible());
        EXPECT_EQ(m_dialog->focusWidget(), test::child<QLineEdit>(*m_dialog, "edNewsManual"))
            << "the number is typed at once";
        ASSERT_TRUE(m_view);
        ASSERT_EQ(m_view->navigations.size(), 1);
        EXPECT_EQ(m_view->lastAddress(), QStringLiteral("http://") + root + "getnews.php?t=full");
        // A line says what happened and what to do, and names the field for a screen reader.
        const auto *line = test::child<QLabel>(*m_dialog, "lbNewsManual");
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(),
            QStringLiteral("Nie można pobrać listy źródeł wiadomości z http://") + root
                + QStringLiteral("getnews.php. Numer źródła możesz wpisać w polu poniżej."));
        EXPECT_EQ(line->buddy(), test::child<QLineEdit>(*m_dialog, "edNewsManual"));
    }

    AppState m_state;
    test::NewsServer m_server;
    test::FakeOneShotTimer *m_limit = nullptr;
    NewsClient *m_client = nullptr; // the dialog's
    std::unique_ptr<TfrmNews> m_dialog;
    test::ScriptedWebView *m_view = nullptr;
};

TEST_F(NewsTest, ListsTheSourcesAsTheyArrive)
{
    ASSERT_TRUE(m_server.isListening());
    const QList<TNewsInfo> sources = test::sampleSources(12);
    const QByteArray body = test::newsBody(sources);
    const QByteArray reply = test::replyWithChunks(body, 100);
    for (const QString path : { "", "dir/" }) {
        SCOPED_TRACE(path.toStdString());
        openOnServer(path);
        EXPECT_EQ(m_server.requests().last().left(m_server.requests().last().indexOf("\r\n")),
            "GET " + QByteArray(path.isEmpty() ? "" : "/dir") + "/getnews.php HTTP/1.1");
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);
        EXPECT_EQ(
            test::child<QLabel>(*m_dialog, "lbProgress")->text(), QStringLiteral("Pobieranie listy..."));

        // The first part shows the list with what it brought; the rest adds to it.
        const qsizetype half = body.indexOf("<news>7|") + 3;
        m_server.send(reply.left(reply.indexOf("\r\n\r\n") + 4) + QByteArray::number(half, 16) + "\r\n"
            + body.left(half) + "\r\n");
        ASSERT_TRUE(test::waitUntil([&] { return m_dialog->sources().size() == 6; }, 5000));
        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
        EXPECT_EQ(rows(test::child<QListWidget>(*m_dialog, "lbNewsList")), names(sources.first(6)));
        // A part that comes while the list is still arriving shows too, without waiting for the end.
        const qsizetype more = body.indexOf("<news>10|") + 3;
        m_server.send(QByteArray::number(more - half, 16) + "\r\n" + body.mid(half, more - half) + "\r\n");
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::child<QListWidget>(*m_dialog, "lbNewsList")->count() == 9; }, 5000));
        EXPECT_EQ(rows(test::child<QListWidget>(*m_dialog, "lbNewsList")), names(sources.first(9)));
        EXPECT_TRUE(m_client->isFetching());
        m_server.send(QByteArray::number(body.size() - more, 16) + "\r\n" + body.mid(more) + "\r\n0\r\n\r\n");
        ASSERT_TRUE(waitForFetch());

        EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
        EXPECT_EQ(m_dialog->sources(), sources);
        EXPECT_EQ(rows(test::child<QListWidget>(*m_dialog, "lbNewsList")), names(sources));
        EXPECT_FALSE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());
        EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS"));
        EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isHidden());
        EXPECT_TRUE(!m_view || m_view->navigations.isEmpty());
        m_dialog->reject();
    }
}

TEST_F(NewsTest, TurnsToManualModeWhereTheListCannotBeHad)
{
    struct Case
    {
        const char *what;
        QString root; // empty: the test's server
        QByteArray reply;
        bool timeUp; // the time limit ends the fetch
    };
    const QList<Case> cases = {
        { "nobody listens", test::refusedRoot(), {}, false },
        { "error status", {}, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false },
        { "no source", {}, test::replyWithLength("<ZWNEWS></ZWNEWS>"), false },
        { "no answer", {}, {}, true },
        { "sources, then no more", {},
            test::replyWithChunks(test::newsBody(test::sampleSources(3)), 300).chopped(5), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.root.isEmpty()) {
            openOnServer();
            m_server.send(c.reply);
        } else {
            openOn(c.root);
        }
        if (c.timeUp) {
            test::runFor(50);
            EXPECT_NE(m_dialog->currentPage(), TfrmNews::Page::Error);
            m_limit->fireNow();
        }
        ASSERT_TRUE(waitForFetch());
        expectManualMode(c.root.isEmpty() ? m_server.root() : c.root);
        m_dialog->reject();
    }
}

// The list's page fails as well (the server went down, or answers an error): the view says so
// instead of staying empty; the line above it stays.
TEST_F(NewsTest, ManualModeSaysSoWhenTheListPageFailsToo)
{
    openOn(test::refusedRoot());
    ASSERT_TRUE(waitForFetch());
    ASSERT_TRUE(m_view);
    const QString page = m_view->lastAddress();
    m_view->begin(page);
    m_view->end(QString(), true);
    EXPECT_THAT(QString::fromUtf8(m_view->content).toStdString(),
        ::testing::HasSubstr(QStringLiteral("Strona z pełną listą źródeł (%1) również się nie wczytała.")
                                 .arg(page)
                                 .toStdString()));
    EXPECT_TRUE(test::child<QLabel>(*m_dialog, "lbNewsManual")->isVisible());
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Error);
    m_dialog->reject();
}

// Where the list's page would fail as well, manual mode says why instead: a server whose
// certificate is refused, no server root at all (the local content not serving yet).
TEST_F(NewsTest, ManualModeSaysWhyWhereTheServerIsRefused)
{
    const auto certificate = test::makeTestCertificate();
    ASSERT_TRUE(certificate) << "openssl made no certificate";
    const QSslConfiguration tls = certificate->serverConfiguration();
    test::NewsServer server(&tls);
    server.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources(3))));
    const struct
    {
        QString root;
        const char *reason;
    } cases[] = {
        { server.root(), "certyfikat" },
        { QString(), "Nie ma jeszcze serwera" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        openOn(c.root);
        ASSERT_TRUE(waitForFetch());
        ASSERT_TRUE(
            test::waitUntil([this] { return m_dialog->currentPage() == TfrmNews::Page::Error; }, 5000));
        EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS | Tryb ręczny"));
        EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isVisible())
            << "a number can still be typed";
        ASSERT_TRUE(m_view);
        EXPECT_TRUE(m_view->navigations.isEmpty());
        EXPECT_THAT(QString::fromUtf8(m_view->content).toStdString(), ::testing::HasSubstr(c.reason));
        EXPECT_TRUE(server.requests().isEmpty());
        m_view->content.clear();
        m_dialog->reject();
    }
}

TEST_F(NewsTest, ManualNumberComesBackAsTheOnlySource)
{
    const QString refused = test::refusedRoot();
    QWidget mainWindow;
    mainWindow.move(200, 100);
    QPixmap back(300, 240);
    back.fill(Qt::darkBlue);

    TNewsInfo chosen { 4, QStringLiteral("Sport - Piłka nożna") };
    bool typed = false;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (typed || m_dialog->currentPage() != TfrmNews::Page::Error)
            return;
        typed = true;
        EXPECT_FALSE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());
        QTest::keyClicks(test::child<QLineEdit>(*m_dialog, "edNewsManual"), QStringLiteral("15"));
        EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());
        QTest::keyClick(test::child<QLineEdit>(*m_dialog, "edNewsManual"), Qt::Key_Return);
    });
    typist.start(10);
    m_state.serverList = { refused };
    m_state.serverIndex = 0;
    ASSERT_TRUE(m_dialog->choose(mainWindow, back, chosen));
    EXPECT_EQ(chosen, (TNewsInfo { 15, ManualName }));
    EXPECT_EQ(
        rows(test::child<QListWidget>(*m_dialog, "lbNewsList")), QStringList { QStringLiteral("Nieznane") });
    EXPECT_EQ(test::child<QListWidget>(*m_dialog, "lbNewsList")->currentRow(), 0);
    EXPECT_EQ(m_dialog->pos(), QPoint(312, 272));
    EXPECT_EQ(m_dialog->size(), QSize(300, 240));
    typist.stop();

    // A malformed number is taken as 0.
    openOn(refused);
    ASSERT_TRUE(waitForFetch());
    test::child<QLineEdit>(*m_dialog, "edNewsManual")->setText(QStringLiteral("12a"));
    m_dialog->btOkClick();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), (TNewsInfo { 0, ManualName }));

    // The next showing lists the sources, and keeps the caption and the manual box as they were.
    m_server.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources(5))));
    openOnServer();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wiadomości RSS | Tryb ręczny"));
    EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isVisible());
    EXPECT_EQ(test::child<QLineEdit>(*m_dialog, "edNewsManual")->text(), QStringLiteral("12a"));
    ASSERT_TRUE(waitForFetch());
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    EXPECT_EQ(m_dialog->sources(), test::sampleSources(5));
    QListWidget *list = test::child<QListWidget>(*m_dialog, "lbNewsList");
    const QRect third = list->visualItemRect(list->item(2));
    test::doubleClick(list->viewport(), third.center());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), test::sampleSources(5).at(2));
}

TEST_F(NewsTest, OkWaitsForTheListAndASelection)
{
    openOnServer();
    // A manual number left from an earlier showing enables OK, but OK does nothing while fetching.
    test::child<QLineEdit>(*m_dialog, "edNewsManual")->setText(QStringLiteral("3"));
    EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);

    m_server.send(test::replyWithLength(test::newsBody(test::sampleSources(6))));
    ASSERT_TRUE(waitForFetch());
    ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    // No row selected: OK does nothing.
    m_dialog->btOkClick();
    EXPECT_TRUE(m_dialog->isVisible());
    test::child<QListWidget>(*m_dialog, "lbNewsList")->setFocus();
    test::child<QListWidget>(*m_dialog, "lbNewsList")->setCurrentRow(4);
    EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());
    QTest::keyClick(test::child<QListWidget>(*m_dialog, "lbNewsList"), Qt::Key_Return);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->selectedSource(), test::sampleSources(6).at(4));
}

TEST_F(NewsTest, CancelChangesNothingAndEndsTheFetch)
{
    QWidget mainWindow;
    TNewsInfo chosen { 7, QStringLiteral("Kultura - Książki i Filmy") };
    m_state.serverList = { m_server.root() };
    m_state.serverIndex = 0;
    // Cancel once the request is at the server, which never answers.
    QTimer::singleShot(0, m_dialog.get(), [this] {
        ASSERT_TRUE(m_server.waitForRequests(1));
        EXPECT_TRUE(m_client->isFetching());
        test::child<QPushButton>(*m_dialog, "btCancel")->click();
    });
    EXPECT_FALSE(m_dialog->choose(mainWindow, QPixmap(), chosen));
    EXPECT_EQ(chosen, (TNewsInfo { 7, QStringLiteral("Kultura - Książki i Filmy") }));
    EXPECT_FALSE(m_client->isFetching());
    // The fetch is over: its connection closes and its time limit no longer runs.
    EXPECT_TRUE(test::waitUntil([this] { return m_server.clientClosed(); }, 5000));
    EXPECT_FALSE(m_limit->active);
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Default);
    EXPECT_TRUE(!m_view || m_view->navigations.isEmpty());
}

// The sources a list file holds, as the picker lists them.
QList<TNewsInfo> fileSources(const QString &path)
{
    QList<TNewsInfo> list;
    for (const OpmlSource &source : readOpmlFile(path).document.sources())
        list.append({ source.number, source.name });
    return list;
}

// The local content's list is the user's own: added and removed through the dialog, in the user's
// file (started from the default list), and fetched again each time; an emptied list can be filled
// again from manual mode. The test's server plays the local content, serving the file as it is.
TEST_F(NewsTest, TheUsersOwnListTakesAndLosesSources)
{
    test::ScopedHome home;
    const QString defaultList = home.root() + QStringLiteral("/default.opml");
    OpmlDocument defaults;
    ASSERT_TRUE(defaults.addSource(QStringLiteral("https://jeden.example/rss"), QStringLiteral("Jeden")));
    ASSERT_TRUE(defaults.addSource(QStringLiteral("https://dwa.example/rss"), QStringLiteral("Dwa")));
    ASSERT_TRUE(writeOpmlFile(defaultList, defaults));
    const QString userList = home.configHome() + QStringLiteral("/rozbudzik/news.opml");
    QtMessageBoxes boxes;
    makeDialog({ { userList, defaultList }, &boxes });
    m_server.setAnswer([&] {
        return test::replyWithLength(
            test::newsBody(fileSources(QFileInfo::exists(userList) ? userList : defaultList)));
    });
    m_state.servers.setLocalContentRoot(m_server.root());
    auto *add = test::child<QPushButton>(*m_dialog, "btNewsAdd");
    auto *remove = test::child<QPushButton>(*m_dialog, "btNewsRemove");
    auto *list = test::child<QListWidget>(*m_dialog, "lbNewsList");
    // Clicks a button of the dialog and waits for the list to be fetched again.
    const auto clickAndRefetch = [&](QPushButton *button) {
        const qsizetype before = m_server.requests().size();
        button->click();
        EXPECT_TRUE(m_server.waitForRequests(before + 1)) << "the list is fetched again";
        EXPECT_TRUE(waitForFetch());
    };

    openOnServer();
    ASSERT_TRUE(waitForFetch());
    ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    EXPECT_TRUE(add->isVisible());
    EXPECT_TRUE(remove->isVisible());
    EXPECT_FALSE(remove->isEnabled()) << "nothing is selected";
    EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isHidden());

    // A wrong address is refused with the reason and asked again as typed; cancelling adds nothing.
    std::vector<std::unique_ptr<test::ModalAnswer>> later;
    test::ModalAnswer wrong([&](QWidget &modal) {
        auto *input = qobject_cast<QInputDialog *>(&modal);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->labelText(), QStringLiteral("Adres kanału RSS lub Atom (http:// lub https://):"));
        input->setTextValue(QStringLiteral("ftp://trzy.example/rss"));
        later.push_back(std::make_unique<test::ModalAnswer>([&](QWidget &box) {
            auto *message = qobject_cast<QMessageBox *>(&box);
            ASSERT_TRUE(message);
            EXPECT_EQ(message->text(),
                QStringLiteral("Nie można dodać źródła: to nie jest adres kanału (http:// lub https://)."));
            later.push_back(std::make_unique<test::ModalAnswer>([](QWidget &again) {
                auto *input = qobject_cast<QInputDialog *>(&again);
                ASSERT_TRUE(input);
                EXPECT_EQ(input->textValue(), QStringLiteral("ftp://trzy.example/rss"));
                input->reject();
            }));
            message->accept();
        }));
        input->accept();
    });
    add->click();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later.back()->answered(), 1);
    EXPECT_FALSE(QFileInfo::exists(userList));

    const QString feed = QStringLiteral("https://trzy.example/rss");
    test::ModalAnswer address([&](QWidget &modal) {
        auto *input = qobject_cast<QInputDialog *>(&modal);
        ASSERT_TRUE(input);
        input->setTextValue(QStringLiteral("  ") + feed);
        input->accept();
    });
    clickAndRefetch(add);
    const QList<TNewsInfo> three = { { 1, "Jeden" }, { 2, "Dwa" }, { 3, feed } };
    EXPECT_EQ(fileSources(userList), three);
    EXPECT_EQ(m_dialog->sources(), three);
    EXPECT_EQ(m_dialog->selectedSource(), three.at(2)) << "the new source is selected";
    EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btOk")->isEnabled());

    // Removing asks first; No keeps the source.
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "yes" : "no");
        list->setCurrentRow(0);
        ASSERT_TRUE(remove->isEnabled());
        const qsizetype before = m_server.requests().size();
        test::ModalAnswer confirm([&](QWidget &modal) {
            auto *message = qobject_cast<QMessageBox *>(&modal);
            ASSERT_TRUE(message);
            EXPECT_EQ(message->text(), QStringLiteral("Usunąć źródło „Jeden”?"));
            message->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        if (yes)
            clickAndRefetch(remove);
        else
            remove->click();
        EXPECT_EQ(confirm.answered(), 1);
        EXPECT_EQ(m_server.requests().size(), before + (yes ? 1 : 0));
        EXPECT_EQ(fileSources(userList), yes ? three.mid(1) : three);
        EXPECT_EQ(m_dialog->sources(), yes ? three.mid(1) : three);
    }

    // Emptied, the list turns to manual mode, where "Dodaj…" still fills it.
    for (int i = 0; i < 2; ++i) {
        list->setCurrentRow(0);
        test::ModalAnswer confirm(
            [](QWidget &modal) { qobject_cast<QMessageBox *>(&modal)->button(QMessageBox::Yes)->click(); });
        clickAndRefetch(remove);
    }
    EXPECT_TRUE(fileSources(userList).isEmpty());
    ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Error);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(remove->isVisible());
    EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isVisible());
    EXPECT_LE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->geometry().right(), add->geometry().left())
        << "the number box and the button do not overlap";
    test::ModalAnswer again([&](QWidget &modal) {
        auto *input = qobject_cast<QInputDialog *>(&modal);
        ASSERT_TRUE(input);
        input->setTextValue(feed);
        input->accept();
    });
    clickAndRefetch(add);
    EXPECT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    EXPECT_EQ(m_dialog->sources(), (QList<TNewsInfo> { { 1, feed } }));
    EXPECT_EQ(m_dialog->selectedSource(), (TNewsInfo { 1, feed }));
    EXPECT_TRUE(test::child<QLineEdit>(*m_dialog, "edNewsManual")->isHidden());
    m_dialog->reject();
}

// A named server's list is that server's: neither button shows, nor without the boxes to ask with.
TEST_F(NewsTest, OtherListsOfferNoAddingOrRemoving)
{
    test::ScopedHome home;
    QtMessageBoxes boxes;
    m_server.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources(3))));
    const struct
    {
        const char *what;
        QString localRoot;
        bool boxes;
    } cases[] = {
        { "a named server", test::refusedRoot(), true },
        { "no boxes", m_server.root(), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeDialog({ NewsListFiles::standard(), c.boxes ? &boxes : nullptr });
        m_state.servers.setLocalContentRoot(c.localRoot);
        openOnServer();
        ASSERT_TRUE(waitForFetch());
        ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
        EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btNewsAdd")->isHidden());
        EXPECT_TRUE(test::child<QPushButton>(*m_dialog, "btNewsRemove")->isHidden());
        m_dialog->reject();
    }
}

// A list past the reply's size limit shows what came before the limit and says that it was cut;
// the next whole list shows whole again.
TEST_F(NewsTest, ACutListSaysSo)
{
    const QList<TNewsInfo> many = test::sampleSources(40000);
    auto *list = test::child<QListWidget>(*m_dialog, "lbNewsList");
    auto *cut = test::child<QLabel>(*m_dialog, "lbListCut");
    const int wholeHeight = list->height();
    m_server.setAnswer(test::replyWithLength(test::newsBody(many)));
    openOnServer();
    ASSERT_TRUE(waitForFetch());
    ASSERT_EQ(m_dialog->currentPage(), TfrmNews::Page::Result);
    const qsizetype shown = m_dialog->sources().size();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, many.size());
    EXPECT_TRUE(cut->isVisible());
    EXPECT_EQ(cut->text(), QStringLiteral("Lista za długa: ucięta po %1 poz.").arg(shown));
    EXPECT_LE(list->geometry().bottom(), cut->geometry().top()) << "the line is not over the list";
    m_dialog->reject();

    m_server.setAnswer(test::replyWithLength(test::newsBody(test::sampleSources(3))));
    openOnServer();
    ASSERT_TRUE(waitForFetch());
    EXPECT_TRUE(cut->isHidden());
    EXPECT_EQ(list->height(), wholeHeight);
}

} // namespace
} // namespace rz
