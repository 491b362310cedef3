// Which jokes a day shows: the same all day, new the next, none again until the collection is through.
#include "server/site/DaySelection.h"

#include <QSet>
#include <gtest/gtest.h>

using rz::server::daySelection;

namespace {

TEST(DaySelectionTest, DaysWalkTheWholeCollectionBeforeAnyEntryComesBack)
{
    struct Case
    {
        qsizetype size;
        int perDay;
    };
    // Sizes round the real pools (the default collections give about 650 entries), small ones, a
    // prime, and sizes that share factors with the step's neighbourhood.
    for (const Case &c : { Case { 651, 4 }, Case { 8, 4 }, Case { 9, 4 }, Case { 97, 3 }, Case { 100, 4 },
             Case { 1000, 5 }, Case { 2, 1 }, Case { 13, 6 } }) {
        SCOPED_TRACE(testing::Message() << c.size << " entries, " << c.perDay << " a day");
        const qint64 firstDay = 2461410; // 5 January 2027
        const qint64 cycle = c.size / c.perDay; // days that show every entry at most once
        QList<qsizetype> yesterday;
        QSet<qsizetype> sinceCycleStart;
        for (qint64 day = firstDay; day < firstDay + 3 * c.size; ++day) {
            const QList<qsizetype> picks = daySelection(c.size, c.perDay, day);
            ASSERT_EQ(picks, daySelection(c.size, c.perDay, day)) << "a day must show the same all day";
            ASSERT_EQ(picks.size(), c.perDay);
            const QSet<qsizetype> today(picks.begin(), picks.end());
            ASSERT_EQ(today.size(), c.perDay) << "an entry twice on day " << day;
            for (const qsizetype pick : picks) {
                ASSERT_GE(pick, 0);
                ASSERT_LT(pick, c.size);
                ASSERT_FALSE(yesterday.contains(pick))
                    << "entry " << pick << " on two days in a row, " << day;
            }
            // Within each run of cycle days from any start, no entry twice.
            if ((day - firstDay) % cycle == 0)
                sinceCycleStart.clear();
            for (const qsizetype pick : picks) {
                ASSERT_FALSE(sinceCycleStart.contains(pick)) << "entry " << pick << " again on day " << day;
                sinceCycleStart.insert(pick);
            }
            yesterday = picks;
        }
    }
}

TEST(DaySelectionTest, EveryEntryIsShownAndNeighboursAreScattered)
{
    const qsizetype size = 60;
    QSet<qsizetype> shown;
    for (qint64 day = 0; day < size / 4; ++day) {
        const QList<qsizetype> picks = daySelection(size, 4, day);
        shown.unite(QSet<qsizetype>(picks.begin(), picks.end()));
        // Entries that follow each other in a file (a series) are not shown on one day.
        for (int i = 1; i < picks.size(); ++i)
            EXPECT_GT(std::abs(picks.at(i) - picks.at(i - 1)), 1) << "day " << day;
    }
    EXPECT_EQ(shown.size(), size);
}

TEST(DaySelectionTest, SmallAndEmptyCollections)
{
    EXPECT_TRUE(daySelection(0, 4, 100).isEmpty());
    EXPECT_TRUE(daySelection(10, 0, 100).isEmpty());
    EXPECT_EQ(daySelection(1, 4, 100), QList<qsizetype> { 0 });
    QList<qsizetype> all = daySelection(3, 4, 12345);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (QList<qsizetype> { 0, 1, 2 }));
    // Days before the epoch of the day numbers still pick valid entries.
    for (const qsizetype pick : daySelection(50, 4, -7))
        EXPECT_TRUE(pick >= 0 && pick < 50);
}

} // namespace
