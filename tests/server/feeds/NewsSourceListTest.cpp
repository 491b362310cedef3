/*
 * Checks which news list the server ends up with: the installed OPML file when the user has none
 * or a damaged one, otherwise the user's own. It also checks where fetched feeds are cached. Tests
 * that depend on the user's folders create a ScopedHome first and build their paths from it.
 */
#include "server/feeds/NewsSourceList.h"

#include "TestEnvironment.h"
#include "base/Opml.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace rz::server;

namespace {

const QString InstalledList = QStringLiteral(ROZBUDZIK_SOURCE_DIR "/assets/news/news.opml");

} // namespace

TEST(NewsSourceListTest, TheDefaultListHoldsNumberedPublicFeeds)
{
    const NewsSourceList list = readNewsSources(QString(), InstalledList);
    ASSERT_TRUE(list.problem.isEmpty()) << list.problem.toStdString();
    ASSERT_GE(list.sources.size(), 3);
    // Numbers follow the order of the list without gaps and start at 1, so the entry at index 0
    // has number 1.
    for (int i = 0; i < list.sources.size(); ++i) {
        const NewsSourceEntry &source = list.sources[i];
        EXPECT_EQ(source.number, i + 1);
        EXPECT_FALSE(source.name.isEmpty());
        const QUrl url(source.feedUrl);
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << source.feedUrl.toStdString();
        EXPECT_FALSE(url.host().isEmpty()) << source.feedUrl.toStdString();
    }
}

TEST(NewsSourceListTest, TheFeedsAreCachedInTheXdgCacheFolder)
{
    rz::test::ScopedHome home;
    EXPECT_EQ(feedCacheFolder(), home.cacheHome() + QStringLiteral("/rozbudzik"));
}

TEST(NewsSourceListTest, TheUsersListWinsUnlessItIsMissingOrDamaged)
{
    rz::test::ScopedHome home;
    const QString userList = home.configHome() + QStringLiteral("/rozbudzik/news.opml");

    // No user file exists yet. That is the normal first run, so the fallback reports no problem.
    NewsSourceList list = readNewsSources(userList, InstalledList);
    EXPECT_TRUE(list.fromDefault);
    EXPECT_TRUE(list.problem.isEmpty());
    EXPECT_GE(list.sources.size(), 3);

    rz::OpmlDocument own;
    ASSERT_TRUE(own.addSource(QStringLiteral("https://moje.example.pl/rss"), QStringLiteral("Moje")));
    ASSERT_TRUE(rz::writeOpmlFile(userList, own));
    list = readNewsSources(userList, InstalledList);
    EXPECT_FALSE(list.fromDefault);
    ASSERT_EQ(list.sources.size(), 1);
    EXPECT_EQ(list.sources[0].name, QStringLiteral("Moje"));

    // The unclosed tags make the file unreadable as OPML. The installed list steps in, this time
    // with a problem reported, and the user's file must keep its bytes.
    ASSERT_TRUE(rz::test::writeFile(userList, "<opml><body>"));
    list = readNewsSources(userList, InstalledList);
    EXPECT_TRUE(list.fromDefault);
    EXPECT_FALSE(list.problem.isEmpty());
    EXPECT_GE(list.sources.size(), 3);
    EXPECT_EQ(rz::test::readFile(userList), QByteArray("<opml><body>"));

    // With the user's list damaged and no default to fall back on, the result is empty.
    list = readNewsSources(userList, home.root() + QStringLiteral("/nie-ma.opml"));
    EXPECT_TRUE(list.sources.isEmpty());
    EXPECT_FALSE(list.problem.isEmpty());
}
