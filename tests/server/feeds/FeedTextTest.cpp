/*
 * Checks three functions by input and expected result: htmlToText turns markup into plain text,
 * plainText leaves markup as it stands, and parseFeedDate reads mail-style and ISO dates. Both
 * text functions take a limit in UTF-16 units that includes the ellipsis.
 */
#include "server/feeds/FeedText.h"

#include "server/feeds/FeedDate.h"

#include <gtest/gtest.h>

using namespace rz::server;

TEST(FeedTextTest, MarkupBecomesTheTextAReaderSees)
{
    // Tags such as br or p leave a space, b or i leave nothing. Entities are decoded once and do
    // not form tags, so &amp;lt; gives &lt; and an escaped tag stays as visible text. Unknown
    // entities stay as written.
    const struct
    {
        const char *html;
        const char *text;
    } cases[] = {
        { "<p>Jeden</p><p>dwa</p>", "Jeden dwa" },
        { "a<br>b<br/>c", "a b c" },
        { "<b>po</b><i>łą</i>czone", "połączone" },
        { "<script>alert('x')</script>tekst<SCRIPT type=x>więcej</SCRIPT >", "tekst" },
        { "<style>p { color: red }</style>widać", "widać" },
        { "<script>niedomknięty", "" },
        { "<a href=\"x\" title='a > b'>link</a>", "link" },
        { "<!-- komentarz <b> -->po", "po" },
        { "a < b i c > d", "a < b i c > d" },
        { "&lt;b&gt;nie tag&lt;/b&gt;", "<b>nie tag</b>" },
        { "&amp;lt; zostaje", "&lt; zostaje" },
        { "&bdquo;cytat&rdquo; &ndash; &oacute;&lstrok;&#261;&#x119;", "„cytat” – ółąę" },
        { "&nieznana; i &", "&nieznana; i &" },
        { "kontrolne&#0;&#7;&#x9F;&#xFFFE;&#99999999;", "kontrolne\xEF\xBF\xBD" },
        { "  dużo \n\t spacji&nbsp;&nbsp;tu  ", "dużo spacji tu" },
        { "😀 emoji &#x1F600;", "😀 emoji 😀" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlToText(QString::fromUtf8(c.html), 500).toStdString(), c.text) << c.html;
}

TEST(FeedTextTest, LongTextsAreCutAtAWord)
{
    EXPECT_EQ(htmlToText(u"krótki", 6).toStdString(), "krótki");
    // Of 12 characters one goes to the ellipsis; the 11 left end inside trzy, so the cut moves
    // back to after dwa. The next text has no space and is cut after 9.
    EXPECT_EQ(htmlToText(u"jeden dwa trzy cztery", 12).toStdString(), "jeden dwa…");
    EXPECT_EQ(plainText(u"bardzodługiesłowobezspacji", 10).toStdString(), "bardzodłu…");
    // A character outside the basic plane is never cut in half.
    const QString emojis = QString::fromUtf8("😀😀😀😀😀");
    // Each emoji takes two units, so the three left beside the ellipsis would split the second
    // one.
    const QString cut = plainText(emojis, 4);
    EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate()) << cut.toStdString();
    EXPECT_EQ(plainText(u"a <b> c", 50).toStdString(), "a <b> c");
}

TEST(FeedTextTest, DatesOfBothFormsAreRead)
{
    // EST counts as -5 hours and CEST as +2. A bare date means midnight UTC, but a date and time
    // without a zone is refused.
    const struct
    {
        const char *text;
        const char *utc; // "" when not a date
    } cases[] = {
        { "Tue, 05 Jan 2027 07:30:00 +0100", "2027-01-05T06:30:00Z" },
        { "Tue, 5 Jan 2027 07:30:00 GMT", "2027-01-05T07:30:00Z" },
        { "5 Jan 2027 07:30 -0530", "2027-01-05T13:00:00Z" },
        { "Tue, 05 Jan 27 07:30:00 EST", "2027-01-05T12:30:00Z" },
        { "Tue, 05 Jan 2027 07:30:00 CEST", "2027-01-05T05:30:00Z" },
        { "Tuesday, 05 January 2027 07:30:00 +0000", "2027-01-05T07:30:00Z" },
        { "2027-01-05T07:30:00+01:00", "2027-01-05T06:30:00Z" },
        { "2027-01-05t07:30:00.123z", "2027-01-05T07:30:00Z" },
        { "2027-01-05 07:30:00Z", "2027-01-05T07:30:00Z" },
        { "2027-01-05", "2027-01-05T00:00:00Z" },
        { "2027-01-05T07:30:00", "" },
        { "Tue, 32 Jan 2027 07:30:00 +0100", "" },
        { "Tue, 05 Foo 2027 07:30:00 +0100", "" },
        { "Tue, 05 Jan 2027 25:30:00 +0100", "" },
        { "wczoraj", "" },
        { "", "" },
    };
    for (const auto &c : cases) {
        const QDateTime moment = parseFeedDate(QString::fromUtf8(c.text));
        // There is no toUTC() here, so the Z in the expected text also requires a result already
        // in UTC.
        EXPECT_EQ(moment.isValid() ? moment.toString(Qt::ISODate).toStdString() : std::string(), c.utc)
            << c.text;
    }
}
