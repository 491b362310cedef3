// The watch over what one page costs, with the renderer's id and memory played by the test.
#include "gui/web/PageCostWatch.h"

#include "EventWait.h"

#include <QHash>
#include <QList>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rz {
namespace {

class PageCostWatchTest : public ::testing::Test
{
protected:
    PageCostWatchTest()
    {
        m_watch.setMaxGrowth(100);
        QObject::connect(&m_watch, &PageCostWatch::tooCostly,
            [this](qint64 pid, qint64 growth) { m_reports << QPair<qint64, qint64>(pid, growth); });
    }

    // The renderer (0: none) and its memory now.
    void renderer(qint64 pid, qint64 bytes)
    {
        m_pid = pid;
        m_memory[pid] = bytes;
    }

    qint64 m_pid = 0;
    QHash<qint64, qint64> m_memory;
    PageCostWatch m_watch { [this] { return m_pid; }, nullptr,
        [this](qint64 pid) { return m_memory.value(pid, -1); } };
    QList<QPair<qint64, qint64>> m_reports;
};

TEST_F(PageCostWatchTest, GrowthPastTheLimitIsReportedOnceAndEndsTheWatch)
{
    renderer(7, 1000);
    m_watch.start();
    ASSERT_TRUE(m_watch.isActive());
    for (const qint64 bytes : { 1050, 900, 1100 }) {
        renderer(7, bytes);
        m_watch.check();
    }
    EXPECT_TRUE(m_reports.isEmpty()) << "growth up to the limit is allowed";
    renderer(7, 1101);
    m_watch.check();
    m_watch.check();
    EXPECT_EQ(m_reports, (QList<QPair<qint64, qint64>> { { 7, 101 } }));
    EXPECT_FALSE(m_watch.isActive());
}

// The first navigation of a view starts its renderer after the watch started; a crashed or ended
// one is replaced by another. Growth counts from the renderer the watch first sees, and memory that
// cannot be read is no growth.
TEST_F(PageCostWatchTest, ARendererThatAppearsOrIsReplacedBecomesTheBase)
{
    m_watch.start();
    renderer(7, 5000);
    m_watch.check();
    renderer(8, 9000);
    m_watch.check();
    renderer(8, -1);
    m_watch.check();
    EXPECT_TRUE(m_reports.isEmpty());
    renderer(8, 9101);
    m_watch.check();
    EXPECT_EQ(m_reports, (QList<QPair<qint64, qint64>> { { 8, 101 } }));
}

TEST_F(PageCostWatchTest, TheTimerLooksWhileTheWatchRunsAndStopEndsIt)
{
    renderer(7, 1000);
    m_watch.start();
    m_watch.stop();
    renderer(7, 5000);
    test::runFor(3 * PageCostWatch::CheckMs);
    EXPECT_TRUE(m_reports.isEmpty());

    renderer(7, 1000);
    m_watch.start();
    renderer(7, 5000);
    EXPECT_TRUE(test::waitUntil([&] { return !m_reports.isEmpty(); }, 20 * PageCostWatch::CheckMs));
}

TEST(PageCostWatch, ReadsTheResidentMemoryOfAProcess)
{
    EXPECT_GT(PageCostWatch::residentBytes(::getpid()), 1 << 20);
    EXPECT_EQ(PageCostWatch::residentBytes(0), -1);
    EXPECT_EQ(PageCostWatch::residentBytes(-1), -1);
    EXPECT_EQ(PageCostWatch::residentBytes(std::numeric_limits<int>::max()), -1);
}

} // namespace
} // namespace rz
