#include "analysis/TrimmedMean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace ventrolla {
namespace {

TEST(TrimmedMean, AveragesTheMiddleOfTheSortedList)
{
    const struct { std::vector<float> values; double mean; } cases[] = {
        {{42.0f}, 42.0},
        {{9.0f, 3.0f}, 3.0},                     // two values: the smaller
        {{9.0f, 1.0f, 5.0f}, 5.0},               // three: the median
        {{60, 50, 40, 30, 20, 10}, (30.0 + 30.0 + 50.0) / 3.0},  // U = 5: indices 2, 2 and 4
        {{}, 0.0},
    };
    for (auto c : cases) {
        auto values = c.values;
        EXPECT_DOUBLE_EQ(TrimmedMean(values), c.mean);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

TEST(TrimmedMean, LeavesOutTheLowestSevenAndHighestEightOfTwentyFive)
{
    std::vector<float> values(25);
    std::iota(values.begin(), values.end(), 0.0f);
    std::reverse(values.begin(), values.end());
    values[3] = 1e9f;  // a wild value among the highest eight changes nothing
    const double expected = (7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16) / 10.0;
    EXPECT_DOUBLE_EQ(TrimmedMean(values), expected);
    EXPECT_EQ(values.front(), 0.0f);
    EXPECT_EQ(values.back(), 1e9f);
}

}  // namespace
}  // namespace ventrolla
