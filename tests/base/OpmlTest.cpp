/*
 * Checks how OPML feed lists are parsed, numbered, changed and written back, first in memory and
 * then as files. Small builders make the XML, parsed() turns it into an OpmlDocument, and
 * numbers() reduces that to a line such as "a=1 b=3" for comparison. Many results are also written
 * and parsed again, because a source's number has to outlive the round trip. The last tests cover
 * the user's file, which starts from the default list and is left untouched when damaged.
 */
#include "base/Opml.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;

namespace {

// The body is inserted without escaping, so it must be well-formed XML unless the test wants a
// broken list.
QByteArray opml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\"><head><title>t</title></head>"
           "<body>"
        + body + "</body></opml>";
}

QByteArray outline(const QByteArray &name, const QByteArray &number = {})
{
    return "<outline text=\"" + name + "\" xmlUrl=\"https://example.org/" + name + ".xml\""
        + (number.isNull() ? QByteArray() : " number=\"" + number + "\"") + "/>";
}

// A failed parse is recorded as a test failure and gives an empty document, so the caller carries
// on and its own comparison fails as well.
OpmlDocument parsed(const QByteArray &bytes)
{
    QString error;
    std::optional<OpmlDocument> document = OpmlDocument::parse(bytes, &error);
    EXPECT_TRUE(document) << error.toStdString();
    return document ? *document : OpmlDocument();
}

// The numbers of the sources, in the order of the file, with their names: "a=1 b=3".
std::string numbers(const OpmlDocument &document)
{
    QStringList parts;
    for (const OpmlSource &s : document.sources())
        parts << s.name + u'=' + QString::number(s.number);
    return parts.join(u' ').toStdString();
}

// expected has the form that numbers() returns, in the order of the file and not of the numbers.
struct NumberCase
{
    const char *what;
    QByteArray body;
    std::string expected;
};

} // namespace

TEST(OpmlTest, NumbersAreGivenOrPositionsAndStayUnique)
{
    // A source without a usable number takes its position among the feeds, unless another source
    // was given that number; then it goes one past the highest. With a=7, b absent and c=2, b's
    // position 2 is taken, so b gets 8. With 999999 in use there is no number past the highest, so
    // b gets 1, the lowest free one. 1000000 is out of range and counts as absent, and a folder
    // without xmlUrl takes no position.
    const NumberCase cases[] = {
        { "positions from 1", outline("a") + outline("b") + outline("c"), "a=1 b=2 c=3" },
        { "given numbers kept", outline("a", "7") + outline("b") + outline("c", "2"), "a=7 b=8 c=2" },
        { "a position taken by a later given number goes after the highest",
            outline("a") + outline("b") + outline("c", "2"), "a=1 b=3 c=2" },
        { "a repeated number counts as absent", outline("a", "5") + outline("b", "5") + outline("c"),
            "a=5 b=2 c=3" },
        { "numbers that are no numbers count as absent",
            outline("a", "x") + outline("b", "0") + outline("c", "-3") + outline("d", "1000000"),
            "a=1 b=2 c=3 d=4" },
        { "nested outlines and folders without a feed",
            "<outline text=\"folder\">" + outline("a") + "<outline text=\"inner\">" + outline("b")
                + "</outline></outline>" + outline("c"),
            "a=1 b=2 c=3" },
        { "title when there is no text, the address when neither",
            "<outline title=\"T\" xmlUrl=\"https://e.org/1\"/><outline xmlUrl=\"https://e.org/2\"/>",
            "T=1 https://e.org/2=2" },
        { "past the highest number the lowest free one",
            outline("a", "999999") + outline("b") + outline("c", "2"), "a=999999 b=1 c=2" },
    };
    for (const NumberCase &c : cases) {
        const OpmlDocument document = parsed(opml(c.body));
        EXPECT_EQ(numbers(document), c.expected) << c.what;
        // The second pass reads numbers that toBytes() wrote out, so it fails if a number given by
        // position is lost in writing.
        EXPECT_EQ(numbers(parsed(document.toBytes())), c.expected) << c.what << ", written and read back";
    }
}

TEST(OpmlTest, AddingAndRemovingMoveNoOtherNumber)
{
    OpmlDocument document = parsed(opml(outline("a") + outline("b") + outline("c", "9")));
    QString error;
    const std::optional<int> added
        = document.addSource(QStringLiteral("https://news.example.pl/rss"), QStringLiteral("Nowy"), &error);
    ASSERT_TRUE(added) << error.toStdString();
    // The highest number is c's 9, so the new source gets 10, although it is only fourth in the
    // list.
    EXPECT_EQ(*added, 10);
    EXPECT_EQ(document.sources().last().feedUrl.toStdString(), "https://news.example.pl/rss");

    ASSERT_TRUE(document.removeSource(1));
    // Number 1 is gone and b has not moved up into it, so there is nothing to remove.
    EXPECT_FALSE(document.removeSource(1));
    // b was numbered by its position; with a gone it keeps 2, also after writing and reading back.
    EXPECT_EQ(numbers(document), "b=2 c=9 Nowy=10");
    EXPECT_EQ(numbers(parsed(document.toBytes())), "b=2 c=9 Nowy=10");

    // The highest is now 10, which gives 11; with no name passed, the address serves as the name.
    const std::optional<int> again = document.addSource(QStringLiteral("https://e.org/x"), {}, &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, 11);
    EXPECT_EQ(document.sources().last().name.toStdString(), "https://e.org/x");
}

TEST(OpmlTest, AddingRefusesWhatIsNoFeedAddress)
{
    OpmlDocument document = parsed(opml(outline("a")));
    // Besides other schemes, a missing host and plain text, the last address is refused because
    // outline("a") already put it in the list.
    for (const char *address : { "", "javascript:alert(1)", "file:///etc/passwd", "ftp://e.org/f", "https://",
             "not an address", "https://example.org/a.xml" }) {
        QString error;
        EXPECT_FALSE(document.addSource(QString::fromUtf8(address), {}, &error)) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
    }
    EXPECT_EQ(document.sources().size(), 1);
}

TEST(OpmlTest, WritingBackKeepsWhatItDoesNotUnderstand)
{
    // Holds a foreign namespace, a comment and a link outline that has url but no xmlUrl, so only
    // the last outline is a source.
    const QByteArray original = "<?xml version=\"1.0\"?>\n"
                                "<opml version=\"1.0\" xmlns:x=\"urn:x\"><head><title>Moje</title>"
                                "<x:owner>Ala</x:owner></head><body>"
                                "<!-- ulubione -->"
                                "<outline text=\"Zakładki\" x:colour=\"red\">"
                                "<outline text=\"Strona\" type=\"link\" url=\"https://e.org/\"/>"
                                "<outline text=\"Źródło &amp; co\" xmlUrl=\"https://e.org/f?a=1&amp;b=2\" "
                                "htmlUrl=\"https://e.org/\"/>"
                                "</outline></body></opml>";
    const OpmlDocument document = parsed(original);
    const QByteArray written = document.toBytes();
    // number="1" is not in the original: writing adds it to the one feed, while the other
    // fragments must come through unchanged.
    for (const char *kept : { "<x:owner>Ala</x:owner>", "xmlns:x=\"urn:x\"", "x:colour=\"red\"",
             "<!-- ulubione -->", "url=\"https://e.org/\"", "htmlUrl=\"https://e.org/\"", "number=\"1\"" })
        EXPECT_TRUE(written.contains(kept)) << kept << "\n" << written.toStdString();
    const QList<OpmlSource> sources = parsed(written).sources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].name, QStringLiteral("Źródło & co"));
    EXPECT_EQ(sources[0].feedUrl, QStringLiteral("https://e.org/f?a=1&b=2"));
}

TEST(OpmlTest, DamagedListsAreErrors)
{
    // The first 80 bytes of the cut list end inside the title's closing tag. In the entity case
    // each level repeats the one below many times, so a short text would expand enormously if it
    // were accepted.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "empty", "" },
        { "not XML", "to nie jest XML" },
        { "cut short", opml(outline("a")).left(80) },
        { "another root", "<rss version=\"2.0\"><channel/></rss>" },
        { "no body", "<opml version=\"2.0\"><head/></opml>" },
        { "entity bomb",
            "<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
            "<opml><body><outline text=\"&d;\" xmlUrl=\"https://e.org/\"/></body></opml>" },
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(OpmlDocument::parse(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(OpmlTest, FilesAreReadWrittenAndDamagedOnesLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rozbudzik/news.opml"));
    // A missing file has its own status, so that it is not mistaken for a damaged one.
    EXPECT_EQ(readOpmlFile(path).status, OpmlFile::Status::Missing);

    OpmlDocument document;
    ASSERT_TRUE(document.addSource(QStringLiteral("https://e.org/rss"), QStringLiteral("E")));
    QString error;
    // The rozbudzik folder does not exist yet; writing has to create it.
    ASSERT_TRUE(writeOpmlFile(path, document, &error)) << error.toStdString();
    OpmlFile read = readOpmlFile(path);
    ASSERT_EQ(read.status, OpmlFile::Status::Read) << read.error.toStdString();
    EXPECT_EQ(numbers(read.document), "E=1");

    const QByteArray damaged = "<opml><body><outline text=\"a\"";
    ASSERT_TRUE(test::writeFile(path, damaged));
    read = readOpmlFile(path);
    EXPECT_EQ(read.status, OpmlFile::Status::Damaged);
    EXPECT_TRUE(read.error.contains(QStringLiteral("listy źródeł"))) << read.error.toStdString();
    EXPECT_EQ(test::readFile(path), damaged);

    // The file has to go first, since mkpath cannot make a folder where a file stands. A folder in
    // the list's place counts as damaged, not as missing.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(readOpmlFile(path).status, OpmlFile::Status::Damaged);
}

TEST(OpmlTest, ChangesOfTheUsersListStartFromTheDefaultListAndSpareADamagedOne)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath(QStringLiteral("share/news.opml"));
    const QString path = dir.filePath(QStringLiteral("config/rozbudzik/news.opml"));
    ASSERT_TRUE(test::writeFile(defaults, opml(outline("a") + outline("b"))));

    QString error;
    // There is no user's list yet, so the change starts from the defaults a=1 and b=2, and the new
    // source gets 3.
    const std::optional<int> added = addSourceToFile(
        path, defaults, QStringLiteral("https://moje.example.pl/rss"), QStringLiteral("Moje"), &error);
    ASSERT_TRUE(added) << error.toStdString();
    EXPECT_EQ(*added, 3);
    ASSERT_TRUE(removeSourceFromFile(path, defaults, 1, &error)) << error.toStdString();
    // The default list still has number 1, so this succeeds only if the user's own list were
    // ignored.
    EXPECT_FALSE(removeSourceFromFile(path, defaults, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    OpmlFile read = readOpmlFile(path);
    ASSERT_EQ(read.status, OpmlFile::Status::Read);
    EXPECT_EQ(numbers(read.document), "b=2 Moje=3");
    EXPECT_EQ(numbers(parsed(test::readFile(defaults))), "a=1 b=2");

    const QByteArray damaged = "<opml><body><outline";
    ASSERT_TRUE(test::writeFile(path, damaged));
    // The failed removal left its text in error; without clearing it, the check after the next
    // call would prove nothing.
    error.clear();
    EXPECT_FALSE(addSourceToFile(path, defaults, QStringLiteral("https://inne.example.pl/rss"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Number 2 exists in the default list, so falling back to that list would succeed here and
    // overwrite the user's damaged file.
    EXPECT_FALSE(removeSourceFromFile(path, defaults, 2, &error));
    EXPECT_EQ(test::readFile(path), damaged);
}
