/*
 * Checks what parseFeed makes of feed bytes and the address they came from: RSS, RDF and Atom in
 * several encodings, input that must be refused, external entities and limits. The bytes come from
 * the test data folder through fixture() or are put together in the test. Good feeds are compared
 * field by field with tables of expected text, dates going through iso() first. Refused input has
 * to show three signs together: ok is false, the item list is empty and error holds a text.
 */
#include "server/feeds/FeedParser.h"

#include "TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace rz::server;

namespace {

// Hands the bytes on undecoded, because finding the right encoding is part of what the parser is
// tested for.
QByteArray fixture(const char *name)
{
    return rz::test::readFile(QStringLiteral(ROZBUDZIK_TEST_DATA "/feeds/") + QString::fromLatin1(name));
}

struct ExpectedItem
{
    const char *title;
    const char *link;
    const char *published; // ISO 8601 in UTC, "" when none
    const char *summary;
};

struct FeedCase
{
    const char *file;
    // The address relative links are resolved against: for hostile.xml it ends in /kanal/rss.xml,
    // and the last item's link comes out as /inne/strona.html on the same host.
    const char *feedUrl;
    std::vector<ExpectedItem> items;
};

// Turns a valid moment into UTC, so 07:30 at +01:00 reads 06:30 with a Z, and an invalid one into
// the empty string that ExpectedItem uses for no date.
std::string iso(const QDateTime &moment)
{
    return moment.isValid() ? moment.toUTC().toString(Qt::ISODate).toStdString() : std::string();
}

} // namespace

TEST(FeedParserTest, ReadsEveryKindOfFeedInItsEncoding)
{
    // latin2.xml and cp1250.xml expect the same Polish letters, but only the latter has a dash and
    // curly quotes, which ISO 8859-2 cannot hold. In hostile.xml an item whose link is refused
    // still counts, with its title and an empty link.
    const FeedCase cases[] = {
        { "rss2.xml", "https://wiadomosci.example.pl/rss.xml",
            {
                { "Zima w Tatrach: \"śnieg\" i mróz",
                    "https://wiadomosci.example.pl/kraj/zima-w-tatrach,123.html", "2027-01-05T06:30:00Z",
                    "Synoptycy zapowiadają silny mróz i opady śniegu. Drogowcy są w gotowości." },
                { "Giełda rośnie & złoty się umacnia",
                    "https://wiadomosci.example.pl/gospodarka/gielda,124.html", "2027-01-05T06:15:00Z",
                    "Indeks WIG20 zyskał 1,5 proc. Więcej" },
                { "Bez opisu", "https://wiadomosci.example.pl/sport/bez-opisu,125.html",
                    "2027-01-04T22:05:00Z", "Treść pełna z content:encoded." },
            } },
        { "rss1.rdf", "https://rdf.example.pl/rss",
            {
                { "Pierwsza wiadomość RDF", "https://rdf.example.pl/a1", "2027-01-05T07:00:00Z",
                    "Opis pierwszej." },
                { "Druga bez linku", "https://rdf.example.pl/a2", "2027-01-04T00:00:00Z", "" },
            } },
        { "atom.xml", "https://atom.example.pl/feed.atom",
            {
                { "Wybory samorządowe 2027", "https://atom.example.pl/wiadomosci/wybory",
                    "2027-01-05T07:30:00Z", "Komisja podała termin: a < b & c." },
                { "Tekst z xhtml", "https://atom.example.pl/x", "2027-01-04T20:00:00Z", "Akapit ważny." },
            } },
        { "latin2.xml", "https://l2.example.pl/rss",
            { { "Zażółć gęślą jaźń", "https://l2.example.pl/1", "2027-01-05T05:00:00Z",
                "Łódź, Śląsk i Świętokrzyskie" } } },
        { "cp1250.xml", "https://l2.example.pl/rss",
            { { "Zażółć gęślą jaźń – „cudzysłów”", "https://l2.example.pl/1", "2027-01-05T05:00:00Z",
                "Łódź, Śląsk i Świętokrzyskie" } } },
        { "hostile.xml", "https://h.example.pl/kanal/rss.xml",
            {
                { "Tytuł", "", "", "Tekst link koniec ." },
                { "Link data:", "", "", "" },
                { "Link file:", "", "", "" },
                { "Link względny", "https://h.example.pl/inne/strona.html", "", "" },
            } },
    };
    for (const FeedCase &c : cases) {
        const FeedParseResult result = parseFeed(fixture(c.file), QUrl(QString::fromLatin1(c.feedUrl)));
        ASSERT_TRUE(result.ok) << c.file << ": " << result.error.toStdString();
        // Stops before the loop below indexes result.items, which would run past the end if the
        // parser returned fewer items.
        ASSERT_EQ(result.items.size(), qsizetype(c.items.size())) << c.file;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            const NewsItem &item = result.items[qsizetype(i)];
            const ExpectedItem &expected = c.items[i];
            EXPECT_EQ(item.title.toStdString(), expected.title) << c.file << " item " << i;
            EXPECT_EQ(item.link.toStdString(), expected.link) << c.file << " item " << i;
            EXPECT_EQ(iso(item.published), expected.published) << c.file << " item " << i;
            EXPECT_EQ(item.summary.toStdString(), expected.summary) << c.file << " item " << i;
        }
    }
}

TEST(FeedParserTest, BrokenAndHostileFeedsFailCleanly)
{
    // The last row passes its length of 12, since the bytes contain zeros and a plain C string
    // would end after the third.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "cut or mismatched markup", fixture("broken.xml") },
        { "entity expansion bomb", fixture("bomb.xml") },
        { "empty", "" },
        { "a web page", "<!DOCTYPE html><html><head><title>x</title></head><body>strona</body></html>" },
        { "a list of sources", "<opml version=\"2.0\"><body/></opml>" },
        { "Atom's name in no namespace", "<feed><entry><title>x</title></entry></feed>" },
        { "undeclared HTML entity",
            "<rss version=\"2.0\"><channel><item><title>a&nbsp;b</title></item></channel></rss>" },
        { "binary", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xfe", 12) },
    };
    for (const auto &c : cases) {
        const FeedParseResult result = parseFeed(c.bytes, QUrl(QStringLiteral("https://e.example.pl/rss")));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.items.isEmpty()) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
    }
}

TEST(FeedParserTest, ExternalEntitiesAreNeverRead)
{
    const FeedParseResult result
        = parseFeed(fixture("external.xml"), QUrl(QStringLiteral("https://x.example.pl/")));
    // Whether the reader accepts the declarations or not, nothing of the named file comes in.
    for (const NewsItem &item : result.items) {
        EXPECT_FALSE(item.title.contains(QStringLiteral("root:"))) << item.title.toStdString();
        EXPECT_FALSE(item.summary.contains(QStringLiteral("root:"))) << item.summary.toStdString();
    }
    // A refusal is accepted too. If the feed is read, its one title must end at the colon, with
    // nothing of the entity behind it.
    if (result.ok) {
        ASSERT_EQ(result.items.size(), 1);
        EXPECT_EQ(result.items[0].title, QStringLiteral("Sekret:"));
    }
}

TEST(FeedParserTest, KeepsOnlyTheFirstItemsAndCutsLongTexts)
{
    QByteArray feed = "<rss version=\"2.0\"><channel>";
    for (int i = 1; i <= 40; ++i) {
        feed += "<item><title>Wiadomość " + QByteArray::number(i) + " " + QByteArray(500, 'x')
            + "</title><description>" + QByteArray("słowo ").repeated(400) + "</description></item>";
    }
    // What follows the kept items is not read.
    feed += "<item><title>niedokończony";
    FeedLimits limits;
    limits.maxItems = 3;
    limits.maxTitleLength = 50;
    limits.maxSummaryLength = 100;
    const FeedParseResult result = parseFeed(feed, QUrl(QStringLiteral("https://e.example.pl/")), limits);
    // Succeeds only if reading stops after the third item: the unclosed title at the end would
    // otherwise be an XML error.
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    ASSERT_EQ(result.items.size(), 3);
    EXPECT_TRUE(result.items[2].title.startsWith(QStringLiteral("Wiadomość 3")));
    for (const NewsItem &item : result.items) {
        EXPECT_LE(item.title.size(), 50);
        // The ellipsis counts towards the limit. 16 whole words take 95 characters and the
        // ellipsis makes 96, while 17 words would need 102.
        EXPECT_LE(item.summary.size(), 100);
        EXPECT_TRUE(item.summary.endsWith(QChar(0x2026)));
        EXPECT_TRUE(item.summary.startsWith(QStringLiteral("słowo słowo")));
        // Cut at a word: never inside one.
        EXPECT_TRUE(item.summary.chopped(1).endsWith(QStringLiteral("słowo")));
    }
}
