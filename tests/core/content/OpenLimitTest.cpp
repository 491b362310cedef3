/*
 * Drives one limit through a row of millisecond times: three takes fit into any 1000 ms, and
 * refused ones use up nothing, so after 0, 10 and 20 the take at 999 fails and 1000 succeeds.
 */
#include "core/content/OpenLimit.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(OpenLimit, AFewInAnySecondAndMoreOnlyOnceTheSecondHasPassed)
{
    struct Step
    {
        qint64 at;
        bool allowed;
    };
    const Step steps[] = {
        { 0, true },
        { 10, true },
        { 20, true },
        { 30, false },
        { 999, false },
        { 1000, true },
        { 1005, false },
        { 1010, true },
        { 1020, true },
        { 1021, false },
        { 5000, true },
    };
    OpenLimit limit;
    for (const Step &step : steps)
        EXPECT_EQ(limit.take(step.at), step.allowed) << "at " << step.at << " ms";
}

} // namespace
} // namespace rz
