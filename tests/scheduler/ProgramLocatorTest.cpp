/*
 * Checks where a program is looked up and in which order, without touching the disk. Each table
 * row gives the folders to search and the set of paths that count as executable, and the test
 * hands the lookup a lambda that answers from that set. A separate test covers cutting a path down
 * to its folder.
 */
#include "scheduler/ProgramLocator.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace rz::scheduler;

namespace {

struct LocateCase
{
    std::set<std::string> executables;
    std::string ownFolder;
    std::string currentFolder;
    std::string path;
    std::string expected;
};

class Locate : public testing::TestWithParam<LocateCase>
{
};

TEST_P(Locate, OwnFolderThenCurrentFolderThenSearchPath)
{
    const LocateCase &c = GetParam();
    const std::string found = locateProgram("rozbudzik", c.ownFolder, c.currentFolder, c.path,
        [&](const std::string &p) { return c.executables.count(p) != 0; });
    EXPECT_EQ(found, c.expected);
}

// The first three rows take the winner away step by step: the own folder wins, then the current
// folder, then the first match in path order, so /usr/bin comes before /bin.
INSTANTIATE_TEST_SUITE_P(Table, Locate,
    testing::Values(LocateCase { { "/opt/rz/rozbudzik", "/home/u/rozbudzik", "/usr/bin/rozbudzik" },
                        "/opt/rz", "/home/u", "/usr/bin", "/opt/rz/rozbudzik" },
        LocateCase { { "/home/u/rozbudzik", "/usr/bin/rozbudzik" }, "/opt/rz", "/home/u", "/usr/bin",
            "/home/u/rozbudzik" },
        LocateCase { { "/usr/bin/rozbudzik", "/bin/rozbudzik" }, "/opt/rz", "/home/u",
            "/usr/local/bin:/usr/bin:/bin", "/usr/bin/rozbudzik" },
        LocateCase { { "/bin/rozbudzik" }, "/opt/rz", "/home/u", "::/bin:", "/bin/rozbudzik" },
        LocateCase { { "/rozbudzik" }, "/", "/home/u", "", "/rozbudzik" }, // root folder: no double slash
        LocateCase { { "/opt/rz/rozbudzik" }, "/opt/rz/", "", "", "/opt/rz/rozbudzik" },
        LocateCase { { "/home/u/rozbudzik" }, "", "/home/u", "", "/home/u/rozbudzik" }, // own folder unknown
        LocateCase { {}, "/opt/rz", "/home/u", "/usr/bin:/bin", "" },
        LocateCase { { "rozbudzik", "/rozbudzik" }, "", "", "", "" })); // nothing searched, not even "/"

TEST(FolderOf, StripsTheFileName)
{
    EXPECT_EQ(folderOf("/opt/rz/startplan"), "/opt/rz");
    // The root keeps its slash; an empty result stands for a path without a folder.
    EXPECT_EQ(folderOf("/startplan"), "/");
    EXPECT_EQ(folderOf("startplan"), "");
}

} // namespace
