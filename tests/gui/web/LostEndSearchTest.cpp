// The search for a document whose end the engine did not report, on a page of the engine.
#include "gui/web/LostEndSearch.h"

#include "EventWait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

namespace rz {
namespace {

// Runs the search against a real engine page that has already loaded a.html, and records its two
// outcomes, found and gaveUp, with signal spies. The page and its temporary directory are shared
// by the suite, while each test gets a new search and new spies, so no reports carry over. The
// tests start a search for an address, let the event loop run until a report arrives, then run it
// longer to show that no second report follows.
class LostEndSearchTest : public ::testing::Test
{
protected:
    // One page with one document for the whole suite: every page starts a renderer process.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QFile page(s_dir->filePath(QStringLiteral("a.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>page A</p></body></html>");
        page.close();
        s_page = new QWebEnginePage(QWebEngineProfile::defaultProfile());
        bool loaded = false;
        QObject::connect(s_page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
        s_page->load(QUrl::fromLocalFile(page.fileName()));
        ASSERT_TRUE(test::waitUntil([&] { return loaded; }, 10000));
        // The handler holds a reference to the local flag, so it must be gone before this function
        // returns; a later loadFinished would write to a dead variable.
        QObject::disconnect(s_page, &QWebEnginePage::loadFinished, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete s_page;
        delete s_dir;
    }

    static QString address(const char *file)
    {
        // The file need not exist: b.html is never written, so its address matches no document on
        // the page.
        return QUrl::fromLocalFile(s_dir->filePath(QString::fromLatin1(file))).toString();
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QWebEnginePage *s_page = nullptr;
    // Declared before the spies, which take its address when they are constructed and are
    // destroyed before it.
    LostEndSearch m_search { s_page };
    QSignalSpy m_found { &m_search, &LostEndSearch::found };
    QSignalSpy m_gaveUp { &m_search, &LostEndSearch::gaveUp };
};

TEST_F(LostEndSearchTest, FindsTheCompleteDocumentOfTheAddressOnce)
{
    m_search.start(address("a.html"));
    EXPECT_TRUE(m_search.isRunning());
    ASSERT_TRUE(test::waitUntil([&] { return !m_found.isEmpty(); }, 5000));
    // Three more check intervals give a search that failed to end the time to report again.
    test::runFor(3 * LostEndSearch::CheckMs);
    ASSERT_EQ(m_found.size(), 1);
    EXPECT_EQ(m_found[0][0].toString(), address("a.html"));
    EXPECT_TRUE(m_found[0][1].toString().contains(QLatin1String("page A")));
    EXPECT_TRUE(m_gaveUp.isEmpty());
    EXPECT_FALSE(m_search.isRunning());
}

TEST_F(LostEndSearchTest, GivesUpOnceWithoutADocumentOfTheAddress)
{
    m_search.setLimit(6 * LostEndSearch::CheckMs);
    m_search.start(address("b.html"));
    ASSERT_TRUE(test::waitUntil([&] { return !m_gaveUp.isEmpty(); }, 5000));
    test::runFor(3 * LostEndSearch::CheckMs);
    ASSERT_EQ(m_gaveUp.size(), 1);
    EXPECT_EQ(m_gaveUp[0][0].toString(), address("b.html"));
    EXPECT_TRUE(m_found.isEmpty());
    EXPECT_FALSE(m_search.isRunning());
}

// A stopped search reports nothing; a newer start replaces the running search, whose looks still
// under way are then stale.
TEST_F(LostEndSearchTest, StopAndANewerStartEndTheRunningSearch)
{
    m_search.setLimit(4 * LostEndSearch::CheckMs);
    m_search.start(address("a.html"));
    m_search.stop();
    EXPECT_FALSE(m_search.isRunning());
    // Twice the limit of four intervals, so both a find and a give-up would have shown by now.
    test::runFor(8 * LostEndSearch::CheckMs);
    EXPECT_TRUE(m_found.isEmpty() && m_gaveUp.isEmpty());

    m_search.setLimit(LostEndSearch::DefaultLimitMs);
    m_search.start(address("b.html"));
    // Just over one interval, so the search for b.html can begin looking before it is replaced.
    test::runFor(LostEndSearch::CheckMs + 10);
    m_search.start(address("a.html"));
    ASSERT_TRUE(test::waitUntil([&] { return !m_found.isEmpty(); }, 5000));
    test::runFor(3 * LostEndSearch::CheckMs);
    ASSERT_EQ(m_found.size(), 1);
    EXPECT_EQ(m_found[0][0].toString(), address("a.html"));
    EXPECT_TRUE(m_gaveUp.isEmpty());
}

} // namespace
} // namespace rz
