/*
 * Checks SingleText, which prints a float with at most seven significant digits and no trailing
 * zeros, in exponent form from 10,000,000 up and below 0.0001, with the separator it is given; and
 * that SystemDecimalSeparator follows the C locale.
 */
#include "output/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace ventrolla {
namespace {

TEST(SingleText, SevenSignificantDigitsWithoutTrailingZeros)
{
    // 123.456789 has nine significant digits; rounding to seven gives 123.4568.
    const struct { float value; const char* text; } cases[] = {
        {0.0f, "0"},
        {3100.0f, "3100"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {1.1f, "1.1"},          // the single nearest 1.1, not its double digits
        {23.04571f, "23.04571"},
        {123.456789f, "123.4568"},
        {0.5f, "0.5"},
        {-0.25f, "-0.25"},
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {-70.98822f, "-70.98822"},
        {9999999.0f, "9999999"},
        // Exponent form from 10,000,000 up and below 0.0001.
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.00001f, "1E-05"},
        {-0.0000025f, "-2.5E-06"},
        {3.0e38f, "3E+38"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleText(c.value, "."), c.text) << c.text;
}

TEST(SingleText, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(SingleText(0.5f, ","), "0,5");
    EXPECT_EQ(SingleText(12345678.0f, ","), "1,234568E+07");
    EXPECT_EQ(SingleText(3100.0f, ","), "3100");
}

TEST(SingleText, SystemSeparatorComesFromTheCLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale's result may change with the next call, so the name is copied before switching and
    // used to restore.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(SystemDecimalSeparator(), ".");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace ventrolla
