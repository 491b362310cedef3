#include "base/NewsListFiles.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(NewsListFilesTest, TheProgramFindsItsListsInTheXdgFolders)
{
    test::ensureCoreApplication();
    test::ScopedHome home;
    EXPECT_EQ(userNewsListPath(), home.configHome() + QStringLiteral("/rozbudzik/news.opml"));
    // The build tree holds the default list where an installation does, beside the programs' folder.
    const QString found = defaultNewsListPath();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(
        test::readFile(found), test::readFile(QStringLiteral(ROZBUDZIK_SOURCE_DIR "/assets/news/news.opml")));
    const NewsListFiles files = NewsListFiles::standard();
    EXPECT_EQ(files.userList, userNewsListPath());
    EXPECT_EQ(files.defaultList, found);
}

} // namespace
} // namespace rz
