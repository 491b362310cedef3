// The site's answers made directly (no server): the info page from a news provider, hostile text
// escaped, links only http and https, the news list's bytes, the redirects behind any host name.
#include "server/site/SiteContent.h"

#include "server/site/Horoscope.h"
#include "server/site/Humour.h"

#include <QStringDecoder>
#include <QUrl>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace rz::server;

namespace {

// A provider that answers what the test gave it and remembers how long the page was ready to wait.
class FakeNewsProvider final : public NewsProvider
{
public:
    // This is read without the lock: tests fill the list before they ask for pages and do not
    // change it while threads run.
    QList<NewsSourceEntry> sources() const override { return m_sources; }
    NewsSnapshot news(int number, std::chrono::milliseconds maxWait) override
    {
        // The test with threads calls this from eight of them at once, and each call writes the
        // two fields below.
        const std::lock_guard lock(m_mutex);
        m_asked = number;
        m_waited = maxWait;
        NewsSnapshot snapshot = m_snapshot;
        // Only the state changes for an unknown number; items and name stay filled in. The page
        // therefore has to go by the state and not by whether there are items.
        if (number != m_number)
            snapshot.state = NewsSnapshot::State::Unknown;
        return snapshot;
    }

    QList<NewsSourceEntry> m_sources;
    NewsSnapshot m_snapshot;
    int m_number = 1;
    int m_asked = 0;
    std::chrono::milliseconds m_waited {};
    std::mutex m_mutex;
};

class SiteContentTest : public ::testing::Test
{
protected:
    // A Humour without collections falls back on its built-in jokes, and the null pointer means
    // there are no horoscope texts. The pages thus do not depend on what is installed.
    SiteContentTest()
        : m_news(std::make_shared<FakeNewsProvider>())
        , m_site(m_news, std::make_shared<const Humour>(QStringList()), nullptr)
    {
    }

    // The day is part of the request, so pages that depend on the date come out the same whenever
    // the test runs.
    HttpResponse get(const QByteArray &target, const QByteArray &host = "127.0.0.1:41234") const
    {
        return m_site.respond({ "GET", target, host, QDate(2027, 1, 5) });
    }
    QString info() const { return QString::fromUtf8(get("/?p=info&ni=1&ft=0").body); }

    // This has to be declared before the site, since members are built in the order of their
    // declaration and the site is given this pointer.
    std::shared_ptr<FakeNewsProvider> m_news;
    SiteContent m_site;
};

TEST_F(SiteContentTest, InfoPageShowsItemsWithTheNotesMarkerFirst)
{
    m_news->m_snapshot.state = NewsSnapshot::State::Fresh;
    m_news->m_snapshot.sourceName = QStringLiteral("Kanał testowy");
    m_news->m_snapshot.fetched = QDateTime(QDate(2027, 1, 5), QTime(7, 30));
    // One item has everything; the other has neither link nor date and a summary far too long.
    m_news->m_snapshot.items = {
        { QStringLiteral("Pierwsza"), QStringLiteral("https://wiadomosci.test/1?a=1&b=2"),
            QDateTime(QDate(2027, 1, 5), QTime(6, 5)), QStringLiteral("Krótko.") },
        { QStringLiteral("Druga"), QString(), QDateTime(), QString(500, u'x') },
    };
    const QString page = info();
    EXPECT_EQ(m_news->m_asked, 1);
    EXPECT_GE(m_news->m_waited, std::chrono::milliseconds(1000))
        << "a first start waits a little for the feed";
    EXPECT_LE(m_news->m_waited, std::chrono::milliseconds(5000));
    EXPECT_TRUE(page.contains(QStringLiteral("<!--QX_OK-->")));
    const qsizetype marker = page.indexOf(QStringLiteral("<!--QX_CALENDAR-->"));
    // indexOf gives -1 for a missing marker, which would count as standing before the news, so its
    // presence is settled first.
    ASSERT_GE(marker, 0);
    EXPECT_LT(marker, page.indexOf(QStringLiteral("Kanał testowy"))) << "the notes come before the news";
    EXPECT_TRUE(page.contains(QStringLiteral("Pobrano 5 stycznia 2027, 07:30.")));
    // The ampersand of the address is escaped inside the attribute as well.
    EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"https://wiadomosci.test/1?a=1&amp;b=2\" "
                                             "target=\"_blank\" rel=\"noopener noreferrer\">Pierwsza</a>")));
    EXPECT_TRUE(page.contains(QStringLiteral("5 stycznia 2027, 06:05")));
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Druga</b>"))) << "no link: the title as text";
    // The cut may fall anywhere from 200 to 299 characters; the exact length is left open.
    EXPECT_TRUE(page.contains(QString(200, u'x'))) << "the summary, shortened";
    EXPECT_FALSE(page.contains(QString(300, u'x')));
}

TEST_F(SiteContentTest, HostileTextIsEscapedAndOnlyWebLinksAreLinks)
{
    m_news->m_snapshot.state = NewsSnapshot::State::Fresh;
    m_news->m_snapshot.sourceName = QStringLiteral("<script>alert(1)</script>");
    struct Case
    {
        QString link;
        bool linked;
    };
    const QList<Case> links = {
        { QStringLiteral("javascript:alert(1)"), false },
        { QStringLiteral("JaVaScRiPt:alert(1)"), false },
        { QStringLiteral(" javascript:alert(1)"), false },
        { QStringLiteral("data:text/html,<script>alert(1)</script>"), false },
        { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("vbscript:msgbox"), false },
        { QStringLiteral("//bez.schematu/"), false },
        { QStringLiteral("http://"), false },
        { QStringLiteral("http://ok.test/\"onmouseover=\"alert(1)"), true },
        { QStringLiteral("HTTPS://ok.test/a"), true },
    };
    for (const Case &c : links) {
        // The title tries to break out of an attribute and the summary out of the list. The
        // summary also brings an entity of its own, which must be escaped once more to "&amp;amp;"
        // so that the reader sees it as it was written.
        m_news->m_snapshot.items = { { QStringLiteral("\"><img src=x onerror=alert(1)>"), c.link, QDateTime(),
            QStringLiteral("</li></ul><script>zły()</script>&amp;") } };
        const QString page = info();
        SCOPED_TRACE(c.link.toStdString());
        EXPECT_FALSE(page.contains(QStringLiteral("<script"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("<img")));
        // This holds for the whole page, so a refused address is not shown as plain text either.
        EXPECT_FALSE(page.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive));
        EXPECT_FALSE(page.contains(QStringLiteral("\"onmouseover")));
        EXPECT_TRUE(page.contains(
            QStringLiteral("&lt;/li&gt;&lt;/ul&gt;&lt;script&gt;zły()&lt;/script&gt;&amp;amp;")));
        // The equality works both ways: a refused address must leave no link on the page at all,
        // and an accepted one must give one.
        EXPECT_EQ(page.contains(QStringLiteral("<a href=")), c.linked);
    }
}

TEST_F(SiteContentTest, InfoPageSaysWhatIsKnownOfTheSource)
{
    struct Case
    {
        const char *what;
        NewsSnapshot::State state;
        bool withItems;
        int number;
        QString says;
    };
    // The unknown number comes with a fresh snapshot full of items, which the provider turns into
    // Unknown; those items must not reach the page.
    const QList<Case> cases = {
        { "pending", NewsSnapshot::State::Pending, false, 1, QStringLiteral("Wiadomości są w drodze") },
        { "stale with a copy", NewsSnapshot::State::Stale, true, 1,
            QStringLiteral("Źródło jest teraz nieosiągalne (brak połączenia). Poniżej ostatnia pobrana kopia "
                           "z 4 stycznia 2027, 22:15.") },
        { "stale without a copy", NewsSnapshot::State::Stale, false, 1,
            QStringLiteral("nie ma jeszcze żadnej pobranej kopii") },
        { "unknown number", NewsSnapshot::State::Fresh, true, 99,
            QStringLiteral("Nieznane źródło wiadomości (numer 99)") },
        { "fresh but empty", NewsSnapshot::State::Fresh, false, 1,
            QStringLiteral("nie ma teraz żadnych wiadomości") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot is shared by all cases, so it is emptied first; otherwise the items of one
        // case would show up in the next.
        m_news->m_snapshot = {};
        m_news->m_snapshot.state = c.state;
        m_news->m_snapshot.sourceName = QStringLiteral("Źródło");
        m_news->m_snapshot.problem = QStringLiteral("brak połączenia");
        // Without items the time of fetching stays invalid, and the page has to say that there is
        // no copy instead of printing a date.
        if (c.withItems) {
            m_news->m_snapshot.fetched = QDateTime(QDate(2027, 1, 4), QTime(22, 15));
            m_news->m_snapshot.items
                = { { QStringLiteral("Stara wiadomość"), QString(), QDateTime(), QString() } };
        }
        const QString page = QString::fromUtf8(get("/?p=info&ni=" + QByteArray::number(c.number)).body);
        EXPECT_TRUE(page.contains(c.says)) << page.toStdString();
        // The page counts as delivered in each of these states, even when the source is
        // unreachable or unknown.
        EXPECT_TRUE(page.contains(QStringLiteral("<!--QX_OK-->")));
        EXPECT_EQ(page.contains(QStringLiteral("Stara wiadomość")), c.withItems && c.number == 1);
    }
}

TEST_F(SiteContentTest, NewsListIsThePickersBytes)
{
    // Of the four sources two are listed: number 0 is left out although it has a name, and number
    // 7 because it has none. The last name holds a line break and tags that could break the list.
    m_news->m_sources = {
        { 3, QStringLiteral("Świat – ąźŚĄŹ ć € \u001Ax"), QStringLiteral("https://a.test/rss") },
        { 0, QStringLiteral("Bez numeru"), QString() },
        { 7, QString(), QString() },
        { 12, QStringLiteral("Nazwa\nz <news>znacznikiem</news>"), QString() },
    };
    // In this list a dash becomes "-", the euro sign "?", a line break a space and "<" an opening
    // parenthesis, while ">" stays. Nothing is escaped as an entity here.
    const HttpResponse list = get("/getnews.php");
    EXPECT_EQ(list.status, 200);
    EXPECT_EQ(list.contentType, "text/xml; charset=ISO-8859-2");
    // ś ą ź Ś Ą Ź are the six letters whose codes differ between ISO-8859-2 and Windows-1250; the dash
    // and the euro sign are not in ISO-8859-2, and a control character is left out.
    EXPECT_EQ(list.body,
        QByteArray("<ZWNEWS>\r\n"
                   "<news>3|\xa6wiat - \xb1\xbc\xa6\xa1\xac \xe6 ? x</news>\r\n"
                   "<news>12|Nazwa z (news>znacznikiem(/news></news>\r\n"
                   "</ZWNEWS>\r\n"));
    // With the last field of the request set, no source is listed, but the outer tags are still
    // sent.
    EXPECT_EQ(m_site.respond({ "GET", "/getnews.php", "x", QDate(2027, 1, 5), true }).body,
        "<ZWNEWS>\r\n</ZWNEWS>\r\n");

    // The full list is a UTF-8 page, so nothing needs replacing: the dash, the euro sign, the
    // control character and the line break all stay, and tags are escaped in the usual way.
    const QString full = QString::fromUtf8(get("/getnews.php?t=full").body);
    EXPECT_TRUE(full.contains(QStringLiteral("<td class=\"n\">3</td><td>Świat – ąźŚĄŹ ć € \u001Ax</td>")));
    EXPECT_TRUE(full.contains(QStringLiteral("<td>Nazwa\nz &lt;news&gt;znacznikiem&lt;/news&gt;</td>")));
}

TEST_F(SiteContentTest, RedirectsLeadToLinkPagesBehindAnyHostName)
{
    // The empty name stands for a request that names no host.
    for (const QByteArray &host :
        { QByteArray("127.0.0.1:41234"), QByteArray("rozbudzik.dom.lan"), QByteArray() }) {
        for (const char *key : { "sendfriend", "qx", "kalmora", "skins" }) {
            SCOPED_TRACE(host.toStdString() + " " + key);
            const HttpResponse redirect = get(QByteArray("/go.php?to=") + key, host);
            ASSERT_EQ(redirect.status, 302);
            QByteArray location;
            // The headers are a list of pairs, so the address is looked up by walking through
            // them.
            for (const auto &[name, value] : redirect.headers) {
                if (name == "Location")
                    location = value;
            }
            // The address is resolved as a browser would do it, against a host the site was never
            // told. Had the redirect named a host of its own, that one would come out instead.
            const QUrl page = QUrl(QStringLiteral("http://any.host/go.php?to=x"))
                                  .resolved(QUrl(QString::fromLatin1(location)));
            EXPECT_EQ(page.host(), QStringLiteral("any.host")) << location.toStdString();
            // The redirect is followed to its end, so a key whose page does not exist fails here.
            const HttpResponse target = get(page.path().toLatin1(), host);
            EXPECT_EQ(target.status, 200);
            EXPECT_FALSE(target.body.contains(".pl")) << "no invented addresses";
        }
    }
    const QString about = QString::fromUtf8(get("/strony/qx.html").body);
    EXPECT_TRUE(about.contains(QStringLiteral("/usr/share/doc/rozbudzik/")));
    // An unknown key is refused instead of being led to some default page.
    EXPECT_EQ(get("/go.php?to=gdzies").status, 404);
}

TEST_F(SiteContentTest, PagesBelowAPrefixAndTheFooterOption)
{
    SiteOptions options;
    options.prefix = QStringLiteral("/dom/");
    options.footer = QStringLiteral("Serwer <drugi>");
    // The help page is the only one asked of this site, so it is given neither jokes nor horoscope
    // texts.
    const SiteContent site(m_news, nullptr, nullptr, options);
    const HttpResponse help = site.respond({ "GET", "/dom/?p=help", "h", QDate(2027, 1, 5) });
    EXPECT_EQ(help.status, 200);
    EXPECT_TRUE(help.body.contains("<p class=\"stopka\">Serwer &lt;drugi&gt;</p>"));
    // With a prefix set, the same page at the root is not found: the prefix is required and not
    // merely accepted.
    EXPECT_EQ(site.respond({ "GET", "/?p=help", "h", QDate(2027, 1, 5) }).status, 404);
    EXPECT_EQ(site.respond({ "POST", "/dom/?p=help", "h", QDate(2027, 1, 5) }).status, 405);
    // This one asks the fixture's site, which was built without options.
    EXPECT_FALSE(get("/?p=help").body.contains("stopka")) << "no footer unless asked for";
}

TEST_F(SiteContentTest, HumourPageWithoutFortunesSaysWhatBringsMore)
{
    // The built-in jokes are shown and the page adds how to get more. The marker for the notes
    // must not be here, as it belongs to the info page.
    const QString page = QString::fromUtf8(get("/?p=humour").body);
    EXPECT_TRUE(page.contains(QStringLiteral("Humor na dziś")));
    EXPECT_TRUE(page.contains(QStringLiteral("sudo apt install fortunes-pl")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p class=\"dowcip\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("<!--QX_CALENDAR-->")));
}

TEST_F(SiteContentTest, HoroscopeFollowsTheBirthDate)
{
    // 5 March lies between 20 February and 20 March, hence Ryby. The heading and the biorhythm
    // appear even though this site has no horoscope texts.
    const QString page = QString::fromUtf8(get("/?p=info&ni=1&bd=1980-03-05").body);
    EXPECT_TRUE(page.contains(QStringLiteral("Horoskop: Ryby")));
    EXPECT_TRUE(page.contains(QStringLiteral("<svg class=\"biorytm\"")));
    // These are a date that does not exist, one later than the day of the request, and a word that
    // is no date. Each gets a message on the page instead of a horoscope.
    for (const QByteArray &bad :
        { QByteArray("1980-13-45"), QByteArray("2030-01-01"), QByteArray("wczoraj") })
        EXPECT_TRUE(
            QString::fromUtf8(get("/?p=info&ni=1&bd=" + bad).body).contains(QStringLiteral("Nieprawidłowa")));
}

} // namespace

namespace {

TEST(SiteContentThreadsTest, ThreadsAskingAtOnceGetTheSamePages)
{
    // The jokes and the horoscope texts are read at the first request: many threads make it at once.
    auto news = std::make_shared<FakeNewsProvider>();
    // Both objects are new and have not been asked yet, so the first reading really happens under
    // the threads. Where the package is missing, the pages still have to agree with each other.
    const SiteContent site(news, std::make_shared<const Humour>(Humour::defaultCollections()),
        std::make_shared<const ZodiacTexts>(ZodiacTexts::defaultPath()));
    const QList<QByteArray> targets
        = { "/?p=humour", "/?p=info&ni=1&bd=1990-10-24", "/getnews.php", "/?p=help" };
    std::vector<std::thread> threads;
    // The lists are made before the threads start and the vector does not grow afterwards, so each
    // thread can append to its own list without a lock.
    std::vector<QList<QByteArray>> bodies(8);
    for (size_t t = 0; t < bodies.size(); ++t) {
        // The number is captured by value because the loop goes on changing it; the rest may be
        // held by reference since the threads are joined before it goes away.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (const QByteArray &target : targets)
                    bodies[t].append(site.respond({ "GET", target, "h", QDate(2027, 1, 5) }).body);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // The comparison waits until all threads have ended, and it covers order as well as content.
    for (size_t t = 1; t < bodies.size(); ++t)
        EXPECT_EQ(bodies[t], bodies[0]) << "thread " << t;
    // Twenty rounds of four pages make 80. Lists left empty would also have been equal, so the
    // count shows that the work was done.
    EXPECT_EQ(bodies[0].size(), 80);
}

} // namespace
