// The content as the program serves it itself, behind its own front: the user's news list, feeds
// fetched over loopback, the Host check and a list that changes while it serves.
#include "server/service/ContentService.h"

#include "EventWait.h"
#include "FeedServer.h"
#include "HttpTestClient.h"
#include "TestEnvironment.h"
#include "base/Opml.h"
#include "server/local/LocalFront.h"

#include <QDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace rz::server;
using rz::test::FeedServer;

namespace {

QByteArray fixture(const char *name)
{
    return rz::test::readFile(QStringLiteral(ROZBUDZIK_TEST_DATA "/feeds/") + QString::fromLatin1(name));
}

// Builds a user's list in which each source has a chosen number. The pair { 7, url } becomes an
// outline named "Źródło 7" with number="7", the number that requests then use.
QByteArray opml(const QList<std::pair<int, QString>> &sources)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\"><body>\n";
    for (const auto &[number, url] : sources)
        out += "<outline text=\"Źródło " + QByteArray::number(number) + "\" xmlUrl=\"" + url.toUtf8()
            + "\" number=\"" + QByteArray::number(number) + "\"/>\n";
    return out + "</body></opml>\n";
}

// The service behind the program's own front, as the program runs them.
struct Served
{
    // prepare() runs here, before start() lets the front listen, so no request can meet an
    // unprepared service.
    explicit Served(const ContentServiceOptions &options)
        : service(options)
        , front([this](const HttpRequest &request) { return service.answer(request); })
    {
        service.prepare();
    }
    // Returns the result so that the test can stop with its own ASSERT_TRUE; the EXPECT here adds
    // the reason to the output.
    bool start()
    {
        QString error;
        const bool listening = front.listen({}, &error);
        EXPECT_TRUE(listening) << error.toStdString();
        return listening;
    }
    quint16 port() const { return front.port(); }

    // Declared before the front and so destroyed after it. The front's handler calls the service
    // through this object, so the front has to stop first.
    ContentService service;
    LocalFront front;
};

class ContentServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { rz::test::ensureCoreApplication(); }

    ContentServiceTest()
    {
        FeedServer::Route route;
        route.body = fixture("rss2.xml");
        route.headers = { { "Content-Type", "application/rss+xml" } };
        m_feeds.setRoute("/rss.xml", route);
        FeedServer::Route atom;
        atom.body = fixture("atom.xml");
        atom.headers = { { "Content-Type", "application/atom+xml" } };
        m_feeds.setRoute("/atom.xml", atom);
        QDir().mkpath(m_home.configHome() + QStringLiteral("/rozbudzik"));
        m_options.userFeeds = m_home.configHome() + QStringLiteral("/rozbudzik/news.opml");
        // This file is never created, so sources can come only from the user's list that a test
        // writes.
        m_options.defaultFeeds = m_home.root() + QStringLiteral("/none.opml");
        m_options.cacheFolder = m_home.cacheHome() + QStringLiteral("/rozbudzik");
    }

    // A request from another thread, while this one runs the event loop the feed store needs.
    QByteArray get(quint16 port, const QByteArray &target, const QByteArray &host = {})
    {
        // Set by the client thread and polled by this one, hence atomic. The answer itself needs
        // no lock, because it is read only after join().
        std::atomic<bool> done = false;
        QByteArray answer;
        std::thread client([&] {
            rz::test::Client c(port);
            // An empty host stands for the front's own address, which passes the Host check.
            answer = c.get(target, host.isEmpty() ? "127.0.0.1:" + QByteArray::number(port) : host);
            done = true;
        });
        // waitUntil() keeps this thread's event loop running, which a blocking read here would
        // stop. The thread is joined even if the wait fails, since destroying a std::thread that
        // can still be joined ends the program.
        EXPECT_TRUE(rz::test::waitUntil([&] { return done.load(); }, 15000));
        client.join();
        return answer;
    }

    rz::test::ScopedHome m_home;
    FeedServer m_feeds;
    ContentServiceOptions m_options;
};

TEST_F(ContentServiceTest, AFirstInfoPageWaitsForTheFeedOfTheUsersList)
{
    // The number 7 is not the source's position in the list, so ni=7 finds it only if the number
    // in the file is used.
    ASSERT_TRUE(rz::test::writeFile(m_options.userFeeds, opml({ { 7, m_feeds.url("/rss.xml") } })));
    Served service(m_options);
    ASSERT_TRUE(service.start());

    // The cache starts empty, so the item's title can be on this first page only if the answer
    // waited for the fetch. The feed server must have seen exactly one request for it.
    const QString page = QString::fromUtf8(get(service.port(), "/?p=info&ni=7"));
    EXPECT_TRUE(page.startsWith(u"HTTP/1.1 200")) << page.left(200).toStdString();
    EXPECT_TRUE(page.contains(u"<!--QX_OK-->"));
    EXPECT_TRUE(page.contains(u"Zima w Tatrach")) << "the feed's first item";
    EXPECT_EQ(m_feeds.requestCount("/rss.xml"), 1);
}

TEST_F(ContentServiceTest, AnswersOnlyForItsOwnAddress)
{
    // No list of sources exists in this test, so the help page has to work without one.
    Served service(m_options);
    ASSERT_TRUE(service.start());
    const QByteArray port = QByteArray::number(service.port());
    const struct
    {
        QByteArray host;
        bool served;
    } cases[] = {
        { "127.0.0.1:" + port, true },
        { "localhost:" + port, true },
        { "attacker.example:" + port, false },
        { "127.0.0.1:1", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QByteArray answer = get(service.port(), "/?p=help", c.host);
        EXPECT_EQ(answer.startsWith("HTTP/1.1 200"), c.served) << answer.left(40).toStdString();
    }
}

TEST_F(ContentServiceTest, ASourceAddedOrRemovedInTheUsersListIsServedWithoutARestart)
{
    ASSERT_TRUE(rz::test::writeFile(m_options.userFeeds, opml({ { 1, m_feeds.url("/rss.xml") } })));
    Served service(m_options);
    ASSERT_TRUE(service.start());
    EXPECT_FALSE(get(service.port(), "/getnews.php").contains("<news>2|"));

    QString error;
    // Returns the number given to the new source. The check below uses that number instead of
    // assuming one.
    const std::optional<int> added = rz::addSourceToFile(m_options.userFeeds, m_options.defaultFeeds,
        m_feeds.url("/atom.xml"), QStringLiteral("Atom"), &error);
    ASSERT_TRUE(added) << error.toStdString();
    // The list is looked at again at most every quarter of a second.
    EXPECT_TRUE(rz::test::waitUntil(
        [&] {
            // The request is repeated until the source appears or 5 s pass, because the running
            // service notices the changed file only after a delay.
            return get(service.port(), "/getnews.php")
                .contains("<news>" + QByteArray::number(*added) + "|Atom");
        },
        5000));

    // Removes by number, not by position, while the same service goes on running.
    ASSERT_TRUE(rz::removeSourceFromFile(m_options.userFeeds, m_options.defaultFeeds, 1, &error));
    EXPECT_TRUE(
        rz::test::waitUntil([&] { return !get(service.port(), "/getnews.php").contains("<news>1|"); }, 5000));
}

} // namespace
