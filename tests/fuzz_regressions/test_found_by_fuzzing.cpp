// What fuzzing found, as plain cases: each was a wrong result or a failure
// for an input that outside data can carry. The raw inputs are replayed by
// test_fuzz_regressions.cpp as well.

#include "grid/GridDefinition.h"
#include "measurement/Numeric.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

TEST(FoundByFuzzing, LeadingZerosOfAnExponentCountForNothing)
{
    // The exponent was read only up to six digits, zeros included, so
    // "1e0000001" read as 1 and "5e-0000003" as 5.
    const struct { const char* text; double value; } cases[] = {
        {"1e0000001", 10.0},
        {"5e-0000003", 0.005},
        {"2.5D+000000000000002", 250.0},
        {"1e0000000", 1.0},
        {"7e-000", 7.0},
        {"1e1234567", 0.0},        // far too large: no number
        {"1e-1234567", 0.0},       // far too small: 0
        {"1e00000000000000000000000000000000000308", 1e308},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberAtStart(c.text), c.value) << c.text;
}

TEST(FoundByFuzzing, AGridWidthTooSmallForADoubleIsZeroNotTheLargestWidth)
{
    EXPECT_EQ(ParseWidth("1e-400", "."), 0.0);
    EXPECT_EQ(ParseWidth("0.000001e-999999", "."), 0.0);
    EXPECT_EQ(ParseWidth("1000000000e-340", "."), 0.0);
    EXPECT_EQ(ParseWidth("0,5e-400", ","), 0.0);
    // Too large still gives the largest width, and a negative one 0.
    EXPECT_EQ(ParseWidth("1e400", "."), kMaxColumnWidth);
    EXPECT_EQ(ParseWidth("0.0001e400", "."), kMaxColumnWidth);
    EXPECT_EQ(ParseWidth("-1e400", "."), 0.0);
}

}  // namespace
}  // namespace ventrolla
