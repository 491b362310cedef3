/*
 * Checks FeedStore against a test FeedServer: when it fetches, what it keeps on disk and what
 * news() answers meanwhile. Tests set routes on the server, build a store over them and ask by
 * source number; refreshed() runs the event loop until a fetch has ended and returns the snapshot
 * after it. Time comes from a clock the tests move by hand, so the half-hour interval passes
 * without waiting, and the cache folder lets a second store find what the first one saved. The
 * event loop has to run on the store's thread for a fetch to make progress.
 */
#include "server/feeds/FeedStore.h"

#include "EventWait.h"
#include "FeedServer.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace rz::server;
using rz::test::FeedServer;
using namespace std::chrono_literals;

namespace {

QByteArray fixture(const char *name)
{
    return rz::test::readFile(QStringLiteral(ROZBUDZIK_TEST_DATA "/feeds/") + QString::fromLatin1(name));
}

// Only body and content type are set here; callers change status, mode, delay or validators on the
// returned copy before setRoute.
FeedServer::Route feed(const QByteArray &body)
{
    FeedServer::Route route;
    route.body = body;
    route.headers = { { "Content-Type", "application/rss+xml" } };
    return route;
}

// GoogleTest builds a new object for each test, so each starts with an empty cache folder, its own
// server and the clock at 06:00 UTC. Stores are locals of the tests and go before these members,
// which matters because their clock reads m_now through this object.
class FeedStoreTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { rz::test::ensureCoreApplication(); }

    FeedStoreOptions options()
    {
        FeedStoreOptions o;
        o.cacheFolder = m_cache.path();
        o.clock = [this] { return QDateTime::fromSecsSinceEpoch(m_now.load(), QTimeZone::utc()); };
        // The idle limit is the shorter one, so a stalled server and one that trickles bytes fail
        // for different reasons. Both limits are well below the 10 seconds refreshed() waits.
        o.idleTimeout = 1500ms;
        o.totalTimeout = 2500ms;
        o.maxFeedBytes = 256 * 1024;
        return o;
    }
    // Numbers the sources from 1 in the order of paths, so /hop5 and /hop6 become 1 and 2, and
    // uses the path as the source's name too.
    std::unique_ptr<FeedStore> store(const QList<QByteArray> &paths, FeedServer &server)
    {
        auto s = std::make_unique<FeedStore>(options());
        QList<NewsSourceEntry> sources;
        for (const QByteArray &path : paths)
            sources.append({ int(sources.size()) + 1, QString::fromLatin1(path),
                server.url(QString::fromLatin1(path)) });
        s->setSources(sources);
        return s;
    }
    QDateTime now() const { return QDateTime::fromSecsSinceEpoch(m_now.load(), QTimeZone::utc()); }
    void advance(std::chrono::minutes minutes) { m_now += std::chrono::seconds(minutes).count(); }

    // Asks for source number and waits on the event loop until the fetch it starts has ended.
    static NewsSnapshot refreshed(FeedStore &store, int number)
    {
        int ended = 0;
        // Connected before news() so that the end of the fetch cannot be missed. Without a context
        // object the lambda runs in the thread that emits.
        const auto connection = QObject::connect(&store, &FeedStore::fetchFinished, [&ended] { ++ended; });
        // Starts a fetch only if one is due, so with a recent copy callers must move the clock
        // first; otherwise the wait below runs for 10 seconds and fails.
        store.news(number, 0ms);
        EXPECT_TRUE(rz::test::waitUntil([&ended] { return ended > 0; }, 10000)) << "no fetch of " << number;
        // The lambda refers to the local ended, which a later fetch would otherwise write to after
        // this function has returned.
        QObject::disconnect(connection);
        return store.news(number, 0ms);
    }

    QTemporaryDir m_cache;
    FeedServer m_server;
    std::atomic<qint64> m_now {
        QDateTime(QDate(2027, 1, 5), QTime(6, 0), QTimeZone::utc()).toSecsSinceEpoch()
    };
};

} // namespace

TEST_F(FeedStoreTest, RefreshesAtMostEveryHalfHourWithConditionalRequests)
{
    FeedServer::Route route = feed(fixture("rss2.xml"));
    route.etag = "\"v1\"";
    route.lastModified = "Tue, 05 Jan 2027 05:00:00 GMT";
    m_server.setRoute("/rss", route);
    auto s = store({ "/rss" }, m_server);

    EXPECT_EQ(s->news(1, 0ms).state, NewsSnapshot::State::Pending);
    // The call above may already have started the fetch, but no event loop has run since, so its
    // end is still to come. The single request counted below shows that both calls shared it.
    NewsSnapshot snapshot = refreshed(*s, 1);
    ASSERT_EQ(snapshot.state, NewsSnapshot::State::Fresh) << snapshot.problem.toStdString();
    EXPECT_EQ(snapshot.sourceName, QStringLiteral("/rss"));
    EXPECT_EQ(snapshot.items.size(), 3);
    EXPECT_EQ(snapshot.fetched, now());
    ASSERT_EQ(m_server.requestCount("/rss"), 1);
    const auto first = FeedServer::headersOf(m_server.requests("/rss")[0]);
    EXPECT_FALSE(first.contains("if-none-match"));
    EXPECT_FALSE(first.contains("if-modified-since"));
    EXPECT_TRUE(m_server.requests("/rss")[0].contains("gzip")) << m_server.requests("/rss")[0].toStdString();

    advance(29min);
    EXPECT_EQ(s->news(1, 0ms).state, NewsSnapshot::State::Fresh);
    // Gives a request that should not happen time to reach the server before the count.
    rz::test::runFor(100);
    EXPECT_EQ(m_server.requestCount("/rss"), 1);

    advance(2min);
    snapshot = refreshed(*s, 1);
    ASSERT_EQ(m_server.requestCount("/rss"), 2);
    const QByteArray second = m_server.requests("/rss")[1];
    const auto headers = FeedServer::headersOf(second);
    EXPECT_EQ(headers.value("if-none-match"), "\"v1\"") << second.toStdString();
    EXPECT_EQ(headers.value("if-modified-since"), "Tue, 05 Jan 2027 05:00:00 GMT") << second.toStdString();
    // 304: the copy stays, checked now.
    EXPECT_EQ(snapshot.state, NewsSnapshot::State::Fresh);
    EXPECT_EQ(snapshot.items.size(), 3);
    EXPECT_EQ(snapshot.fetched, now());

    route.body = fixture("atom.xml");
    route.etag = "\"v2\"";
    route.lastModified.clear();
    m_server.setRoute("/rss", route);
    advance(31min);
    snapshot = refreshed(*s, 1);
    ASSERT_EQ(snapshot.items.size(), 2);
    EXPECT_EQ(snapshot.items[0].title, QStringLiteral("Wybory samorządowe 2027"));
}

TEST_F(FeedStoreTest, CopiesOutliveTheStoreAndServeOffline)
{
    QString url;
    {
        FeedServer server;
        server.setRoute("/rss", feed(fixture("rss2.xml")));
        url = server.url(QStringLiteral("/rss"));
        auto first = store({ "/rss" }, server);
        ASSERT_EQ(refreshed(*first, 1).state, NewsSnapshot::State::Fresh);
        const QDateTime fetched = now();

        // A new store on the same folder shows the copy at once and fetches nothing within the interval.
        advance(10min);
        auto second = store({ "/rss" }, server);
        const NewsSnapshot snapshot = second->news(1, 0ms);
        EXPECT_EQ(snapshot.state, NewsSnapshot::State::Fresh);
        EXPECT_EQ(snapshot.items.size(), 3);
        // The time of the fetch is read back from the folder too: 06:00, though the clock now
        // stands at 06:10.
        EXPECT_EQ(snapshot.fetched, fetched);
        rz::test::runFor(100);
        EXPECT_EQ(server.requestCount("/rss"), 1);
    }
    // The server is gone: the copy is shown at once, and after the failed fetch with the reason.
    advance(40min);
    // The copy is now 10 + 40 = 50 minutes old, so this store has a fetch due as well as a copy to
    // show.
    auto offline = std::make_unique<FeedStore>(options());
    offline->setSources({ { 1, QStringLiteral("Kanał"), url } });
    EXPECT_EQ(offline->news(1, 0ms).items.size(), 3);
    const NewsSnapshot stale = refreshed(*offline, 1);
    EXPECT_EQ(stale.state, NewsSnapshot::State::Stale);
    EXPECT_EQ(stale.items.size(), 3);
    EXPECT_FALSE(stale.problem.isEmpty());

    // A damaged copy is no copy.
    const FeedCache cache(m_cache.path(), FeedLimits());
    ASSERT_TRUE(
        rz::test::writeFile(cache.pathOf(url), "{\"url\": \"" + url.toUtf8() + "\", \"items\": [1, 2"));
    auto damaged = std::make_unique<FeedStore>(options());
    damaged->setSources({ { 1, QStringLiteral("Kanał"), url } });
    EXPECT_EQ(damaged->news(1, 0ms).state, NewsSnapshot::State::Pending);
}

TEST_F(FeedStoreTest, OneFetchForManyCallersOnSeveralThreads)
{
    FeedServer::Route route = feed(fixture("rss2.xml"));
    route.delayMs = 300;
    m_server.setRoute("/rss", route);
    auto s = store({ "/rss" }, m_server);

    constexpr int Callers = 8;
    std::atomic<int> done = 0;
    // Sized before the threads start: each writes its own element, so no lock is needed and
    // nothing moves.
    std::vector<NewsSnapshot> results(Callers);
    std::vector<std::thread> callers;
    for (int i = 0; i < Callers; ++i) {
        callers.emplace_back([&, i] {
            results[i] = s->news(1, 10s);
            ++done;
        });
    }
    // Runs the event loop the fetch depends on. Joining straight away would block it until the
    // callers' 10 seconds were over; 15 seconds leave room for that case to end.
    EXPECT_TRUE(rz::test::waitUntil([&done] { return done == Callers; }, 15000));
    for (std::thread &t : callers)
        t.join();
    for (const NewsSnapshot &result : results) {
        EXPECT_EQ(result.state, NewsSnapshot::State::Fresh);
        EXPECT_EQ(result.items.size(), 3);
    }
    EXPECT_EQ(m_server.requestCount("/rss"), 1);
}

TEST_F(FeedStoreTest, WaitsForAFirstCopyNoLongerThanAskedAndNeverOnItsOwnThread)
{
    FeedServer::Route route = feed(fixture("rss2.xml"));
    route.mode = FeedServer::Mode::Stall;
    m_server.setRoute("/stall", route);
    auto s = store({ "/stall" }, m_server);

    std::atomic<bool> done = false;
    NewsSnapshot fromThread;
    std::thread caller([&] {
        fromThread = s->news(1, 200ms);
        done = true;
    });
    // One second is less than the idle limit of 1.5, so the caller came back through its own 200
    // ms and not because the fetch had failed.
    EXPECT_TRUE(rz::test::waitUntil([&done] { return done.load(); }, 1000));
    caller.join();
    EXPECT_EQ(fromThread.state, NewsSnapshot::State::Pending);
    EXPECT_EQ(fromThread.sourceName, QStringLiteral("/stall"));
    // On the store's thread a wait would stall the fetch itself: the answer comes at once.
    EXPECT_EQ(s->news(1, std::chrono::hours(1)).state, NewsSnapshot::State::Pending);
    // Number 7 is not among the sources, which is told apart from a source still waiting for its
    // first copy.
    EXPECT_EQ(s->news(7, 0ms).state, NewsSnapshot::State::Unknown);
}

TEST_F(FeedStoreTest, FailedFetchesKeepTheLastGoodCopyAndSayWhy)
{
    m_server.setRoute("/feed", feed(fixture("rss2.xml")));
    auto s = store({ "/feed" }, m_server);
    ASSERT_EQ(refreshed(*s, 1).state, NewsSnapshot::State::Fresh);
    const QDateTime goodCopy = now();

    const auto withMode = [](FeedServer::Mode mode, qint64 hugeBytes = 0, bool announceLength = true) {
        FeedServer::Route route = feed("<rss version=\"2.0\"><channel><!--");
        route.mode = mode;
        route.hugeBytes = hugeBytes;
        route.announceLength = announceLength;
        return route;
    };
    FeedServer::Route status500 = feed("awaria");
    status500.status = 500;
    // Both huge routes must give the same reason, whether the length is announced or shows only as
    // the bytes arrive. The last column is a part of the expected Polish message.
    const struct
    {
        const char *what;
        FeedServer::Route route;
        const char *problem;
    } cases[] = {
        { "huge, announced", withMode(FeedServer::Mode::Huge, 8 << 20), "za duży" },
        { "huge, unannounced", withMode(FeedServer::Mode::Huge, 8 << 20, false), "za duży" },
        { "a byte now and then", withMode(FeedServer::Mode::Trickle), "zbyt długo" },
        { "stalled", withMode(FeedServer::Mode::Stall), "nie odpowiada" },
        { "broken", feed(fixture("broken.xml")), "XML" },
        { "entity bomb", feed(fixture("bomb.xml")), "XML" },
        { "a web page", feed("<html><body>strona</body></html>"), "RSS ani Atom" },
        { "server error", status500, "500" },
    };
    for (const auto &c : cases) {
        m_server.setRoute("/feed", c.route);
        // Makes a fetch due for each case; after the eighth the copy is 8 x 31 = 248 minutes old
        // and still served with its own fetch time.
        advance(31min);
        const NewsSnapshot snapshot = refreshed(*s, 1);
        EXPECT_EQ(snapshot.state, NewsSnapshot::State::Stale) << c.what;
        EXPECT_EQ(snapshot.items.size(), 3) << c.what;
        EXPECT_EQ(snapshot.fetched, goodCopy) << c.what;
        EXPECT_TRUE(snapshot.problem.contains(QString::fromUtf8(c.problem)))
            << c.what << ": " << snapshot.problem.toStdString();
    }
    m_server.setRoute("/feed", feed(fixture("atom.xml")));
    advance(31min);
    const NewsSnapshot recovered = refreshed(*s, 1);
    EXPECT_EQ(recovered.state, NewsSnapshot::State::Fresh);
    EXPECT_TRUE(recovered.problem.isEmpty());
    EXPECT_EQ(recovered.items.size(), 2);
}

TEST_F(FeedStoreTest, FollowsFiveRedirectsAtMost)
{
    const auto redirect = [this](const QByteArray &to) {
        FeedServer::Route route;
        route.status = 302;
        route.headers = { { "Location", m_server.url(QString::fromLatin1(to)).toLatin1() } };
        return route;
    };
    m_server.setRoute("/final", feed(fixture("rss2.xml")));
    // /hop1 leads to /final and each later one to the one before it, so /hop5 takes five redirects
    // and /hop6 six.
    for (int i = 1; i <= 6; ++i)
        m_server.setRoute(
            "/hop" + QByteArray::number(i), redirect(i == 1 ? "/final" : "/hop" + QByteArray::number(i - 1)));
    auto s = store({ "/hop5", "/hop6" }, m_server);

    const NewsSnapshot five = refreshed(*s, 1);
    EXPECT_EQ(five.state, NewsSnapshot::State::Fresh) << five.problem.toStdString();
    ASSERT_EQ(five.items.size(), 3);
    // FeedParserTest expects this item of rss2.xml on another host: its link follows the address
    // of the feed.
    EXPECT_EQ(five.items[1].link, m_server.url(QStringLiteral("/gospodarka/gielda,124.html")));
    const NewsSnapshot six = refreshed(*s, 2);
    EXPECT_EQ(six.state, NewsSnapshot::State::Stale);
    EXPECT_TRUE(six.problem.contains(QStringLiteral("przekierowań"))) << six.problem.toStdString();
}

TEST_F(FeedStoreTest, ReadsCompressedFeedsAndTheirEncodings)
{
    // qCompress puts a four-byte length before the zlib data; without it the rest is what HTTP
    // calls deflate.
    FeedServer::Route deflated = feed(qCompress(fixture("rss1.rdf")).mid(4));
    deflated.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "deflate"));
    m_server.setRoute("/deflated", deflated);
    FeedServer::Route gzipped = feed(fixture("atom.xml.gz"));
    gzipped.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    m_server.setRoute("/gzipped", gzipped);
    // The Content-Type from feed() names no charset, so the encoding must come from the document.
    m_server.setRoute("/latin2", feed(fixture("latin2.xml")));
    m_server.setRoute("/cp1250", feed(fixture("cp1250.xml")));
    auto s = store({ "/deflated", "/latin2", "/cp1250", "/gzipped" }, m_server);
    const struct
    {
        int number;
        const char *title;
    } cases[] = {
        { 1, "Pierwsza wiadomość RDF" },
        { 2, "Zażółć gęślą jaźń" },
        { 3, "Zażółć gęślą jaźń – „cudzysłów”" },
        { 4, "Wybory samorządowe 2027" },
    };
    for (const auto &c : cases) {
        const NewsSnapshot snapshot = refreshed(*s, c.number);
        ASSERT_EQ(snapshot.state, NewsSnapshot::State::Fresh) << c.number << snapshot.problem.toStdString();
        ASSERT_FALSE(snapshot.items.isEmpty());
        EXPECT_EQ(snapshot.items[0].title.toStdString(), c.title);
    }
}

TEST_F(FeedStoreTest, FetchesOnlyFromTheWeb)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("kanal.xml"));
    // A readable feed, so that a failure comes from the kind of address and not from the content.
    ASSERT_TRUE(rz::test::writeFile(local, fixture("rss2.xml")));
    auto s = std::make_unique<FeedStore>(options());
    s->setSources({ { 1, QStringLiteral("Plik"), QUrl::fromLocalFile(local).toString() },
        { 2, QStringLiteral("Zasób"), QStringLiteral("qrc:/HTMLCONNECTION") } });
    for (int number : { 1, 2 }) {
        const NewsSnapshot snapshot = refreshed(*s, number);
        // Stale also covers a source that has failed without ever having had a copy.
        EXPECT_EQ(snapshot.state, NewsSnapshot::State::Stale) << number;
        EXPECT_TRUE(snapshot.items.isEmpty()) << number;
        EXPECT_TRUE(snapshot.problem.contains(QStringLiteral("http"))) << snapshot.problem.toStdString();
    }
}
