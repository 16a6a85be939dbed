/*
 * Checks the numeric helpers: RoundHalfEven, conversions and a division that give an empty result
 * instead of overflowing or holding NaN, and NumberAtStart, which reads a leading number and gives
 * 0 when there is none.
 */
#include "measurement/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ventrolla {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct { double in, out; } cases[] = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0},
        {2.4999, 2.0}, {2.5001, 3.0}, {7.2, 7.0}, {16.2, 16.0}, {-7.6, -8.0}, {0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(CheckedOperations, FailInsteadOfOverflowing)
{
    EXPECT_FALSE(CheckedDivide(1.0, 0.0));
    // The quotient, about 1e616, lies beyond a double, so the division fails instead of giving
    // infinity.
    EXPECT_FALSE(CheckedDivide(1e308, 1e-308));
    EXPECT_EQ(*CheckedDivide(6.0, 4.0), 1.5);

    EXPECT_FALSE(ToSingle(1e39));
    EXPECT_FALSE(ToSingle(std::nan("")));
    EXPECT_EQ(*ToSingle(0.1), 0.1f);

    // 32766.5 rounds half to even, down to 32766, and stays in range; -32768.6 rounds to -32769
    // and does not.
    EXPECT_EQ(*ToInt16(32766.5), 32766);
    EXPECT_FALSE(ToInt16(32767.5));  // rounds to 32768
    EXPECT_EQ(*ToInt16(-32768.4), -32768);
    EXPECT_FALSE(ToInt16(-32768.6));
    EXPECT_FALSE(ToInt16(std::nan("")));
    EXPECT_FALSE(ToInt32(3e9));
}

TEST(NumberAtStart, ReadsTheLeadingNumberWhateverFollows)
{
    // An exponent may be written with "d" as well as "e"; an exponent without digits is left out,
    // so "1e" reads as 1, and a sign must touch its digits, so "- 5" reads as 0.
    const struct { const char* text; double value; } cases[] = {
        {"40", 40}, {"  12.5 kg", 12.5}, {"\t-3", -3}, {"+7", 7}, {".5", 0.5}, {"5.", 5},
        {"1e10", 1e10}, {"2.5E-3x", 0.0025}, {"1d2", 100}, {"1e", 1}, {"1e+", 1},
        {"1,5", 1},  // "." is the decimal point whatever the locale
        {"", 0}, {"   ", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"- 5", 0}, {"x12", 0},
        {"1e999", 0},  // too large to hold
        {"0.1", 0.1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NumberAtStart(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace ventrolla
