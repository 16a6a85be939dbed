// The column-definition grammar, the sort text and the column arithmetic.
#include "grid/GridDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace ventrolla {
namespace {

const std::string kResults = "cas&Čas:75^otacky&Otáčky:75^vykon&Výkon:75^kroutak&Moment:75^";

GridColumns Columns(const std::string& definition)
{
    GridColumns columns(1);
    for (GridColumn& c : ParseDefinition(definition, "."))
        columns.push_back(c);
    return columns;
}

TEST(GridDefinition, ResultsTableRoundTrips)
{
    const GridColumns c = Columns(kResults);
    ASSERT_EQ(c.size(), 5u);
    const char* names[] = {"cas", "otacky", "vykon", "kroutak"};
    const char* captions[] = {"Čas", "Otáčky", "Výkon", "Moment"};
    for (size_t l = 1; l <= 4; ++l) {
        EXPECT_EQ(c[l].name, names[l - 1]);
        EXPECT_EQ(c[l].caption, captions[l - 1]);
        EXPECT_EQ(c[l].width, 75);
        EXPECT_EQ(c[l].sortState, 0);
    }
    EXPECT_EQ(BuildDefinition(c, ","), kResults);
}

struct EntryCase {
    const char* label;
    std::string text;
    size_t entries;
    std::string name;
    std::string caption;
    double width;
};

class DefinitionEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DefinitionEntries, ParsesFirstEntry)
{
    const EntryCase& c = GetParam();
    const auto entries = ParseDefinition(c.text, ",");
    ASSERT_EQ(entries.size(), c.entries);
    if (entries.empty())
        return;
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_EQ(entries[0].caption, c.caption);
    EXPECT_EQ(entries[0].width, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, DefinitionEntries,
    ::testing::Values(
        EntryCase{"complete", "a&A:10^", 1, "a", "A", 10},
        EntryCase{"without_final_caret_ignored", "a&A:10^b&B:20", 1, "a", "A", 10},
        EntryCase{"no_caret_no_entry", "a&A:10", 0, "", "", 0},
        EntryCase{"empty", "", 0, "", "", 0},
        EntryCase{"without_ampersand", "Caption:30^", 1, "", "Caption", 30},
        EntryCase{"without_colon", "a&A^", 1, "a", "", 0},
        EntryCase{"bare_number_is_no_width", "75^", 1, "", "", 0},
        EntryCase{"width_not_a_number", "a&A:wide^", 1, "a", "A", 0},
        EntryCase{"width_with_trailing_text", "a&A:75px^", 1, "a", "A", 0},
        EntryCase{"decimal_comma", "a&A:12,5^", 1, "a", "A", 12.5},
        EntryCase{"point_is_not_the_separator", "a&A:12.5^", 1, "a", "A", 0},
        EntryCase{"blanks_around_width", "a&A: 40 ^", 1, "a", "A", 40},
        EntryCase{"negative_width_clamped", "a&A:-50^", 1, "a", "A", 0},
        EntryCase{"huge_width_clamped", "a&A:1e300^", 1, "a", "A", kMaxColumnWidth},
        EntryCase{"overflowing_width_clamped", "a&A:1e999^", 1, "a", "A", kMaxColumnWidth},
        EntryCase{"colon_before_ampersand", "a:5&b^", 1, "a:5", "", 0},
        EntryCase{"empty_entries", "^^^", 3, "", "", 0}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.label); });

TEST(GridDefinition, FormatWidth)
{
    EXPECT_EQ(FormatWidth(75, ","), "75");
    EXPECT_EQ(FormatWidth(0, ","), "0");
    EXPECT_EQ(FormatWidth(12.5, ","), "12,5");
    EXPECT_EQ(FormatWidth(12.5, "."), "12.5");
    // What is written reads back the same.
    EXPECT_EQ(ParseWidth(FormatWidth(0.1, ","), ","), 0.1);
}

TEST(GridDefinition, TenThousandEntries)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "f" + std::to_string(i) + "&F:" + std::to_string(i % 90 + 1) + "^";
    const GridColumns c = Columns(text);
    ASSERT_EQ(c.size(), 10001u);
    EXPECT_EQ(c[10000].name, "f9999");
    EXPECT_EQ(BuildDefinition(c, "."), text);
}

TEST(GridDefinition, SameFieldNamesIgnoresOrderButNotCount)
{
    const auto a = ParseDefinition("a&A:1^b&B:2^c&C:3^", ".");
    EXPECT_TRUE(SameFieldNames(a, ParseDefinition("c&x:9^a&y:8^b&z:7^", ".")));
    EXPECT_FALSE(SameFieldNames(a, ParseDefinition("a&A:1^b&B:2^", ".")));
    EXPECT_FALSE(SameFieldNames(a, ParseDefinition("a&A:1^b&B:2^b&B:2^", ".")));
    EXPECT_FALSE(SameFieldNames(a, ParseDefinition("a&A:1^b&B:2^C&C:3^", ".")));
}

TEST(GridDefinition, ApplyOrderBy)
{
    GridColumns c = Columns("cas&C:1^otacky&O:1^vykon&V:1^");
    c[3].sortState = 1;
    ApplyOrderBy(c, "order by otacky desc ");
    EXPECT_EQ(c[1].sortState, 0);
    EXPECT_EQ(c[2].sortState, 2);
    EXPECT_EQ(c[3].sortState, 1);  // not named: kept

    ApplyOrderBy(c, "order by cas ");
    EXPECT_EQ(c[1].sortState, 1);
    ApplyOrderBy(c, "order by cas DESC ");
    EXPECT_EQ(c[1].sortState, 2);
    // The name must stand between spaces, with its exact letter case.
    ApplyOrderBy(c, "order by vykonx ");
    ApplyOrderBy(c, "order by Vykon desc ");
    EXPECT_EQ(c[3].sortState, 1);
    ApplyOrderBy(c, "");
    ApplyOrderBy(c, " ");
    EXPECT_EQ(c[1].sortState, 2);
}

TEST(GridDefinition, ColumnUnderX)
{
    const GridColumns c = Columns("a&A:75^b&B:75^c&C:0^d&D:75^");
    EXPECT_EQ(ColumnUnderX(c, 1, 0).column, 1);
    EXPECT_EQ(ColumnUnderX(c, 1, 74).column, 1);
    EXPECT_EQ(ColumnUnderX(c, 1, 74).rightEdge, 75);
    EXPECT_EQ(ColumnUnderX(c, 1, 75).column, 2);
    EXPECT_EQ(ColumnUnderX(c, 1, 150).column, 4);  // the zero-width column is never under x
    const ColumnHit past = ColumnUnderX(c, 1, 225);
    EXPECT_EQ(past.column, 5);
    EXPECT_EQ(past.rightEdge, 225);
    EXPECT_EQ(ColumnUnderX(c, 2, 0).column, 2);  // walks from the first visible column
    EXPECT_EQ(ColumnUnderX(c, 2, -5).column, 2);
    EXPECT_EQ(ColumnUnderX(c, 9, 10).column, 5);
}

TEST(GridDefinition, MoveColumn)
{
    auto order = [](const GridColumns& c) {
        std::string s;
        for (size_t l = 1; l < c.size(); ++l)
            s += c[l].name;
        return s;
    };
    GridColumns c = Columns("1&:1^2&:2^3&:3^4&:4^");
    MoveColumn(c, 1, 3);
    EXPECT_EQ(order(c), "2314");
    EXPECT_EQ(c[3].width, 1);  // width travels with the column
    MoveColumn(c, 3, 1);
    EXPECT_EQ(order(c), "1234");
    MoveColumn(c, 2, 4);
    EXPECT_EQ(order(c), "1342");
    MoveColumn(c, 2, 2);
    MoveColumn(c, 0, 2);
    MoveColumn(c, 2, 5);
    EXPECT_EQ(order(c), "1342");
}

}  // namespace
}  // namespace ventrolla
