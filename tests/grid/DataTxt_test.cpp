// The record set: loading record texts of every shape and reading cells at the cursor.
#include "grid/DataTxt.h"

#include <gtest/gtest.h>

#include <string>

namespace ventrolla {
namespace {

const std::string kStartText = "cas;otacky;vykon;kroutak;\r\n;;;;\r\n";

TEST(DataTxt, EmptyBeforeFirstLoad)
{
    DataTxt d;
    EXPECT_EQ(d.RecordCount(), 0);
    EXPECT_EQ(d.FieldCount(), 0);
    EXPECT_EQ(d.Bookmark(), 0);
    EXPECT_EQ(d.Column("cas"), "");
    EXPECT_FALSE(d.Eof());
}

TEST(DataTxt, StartUpTextHasOneEmptyRecord)
{
    DataTxt d;
    d.Source(kStartText);
    EXPECT_EQ(d.RecordCount(), 1);
    ASSERT_EQ(d.FieldCount(), 4);
    EXPECT_EQ(d.FieldName(1), "cas");
    EXPECT_EQ(d.FieldName(4), "kroutak");
    for (const char* name : {"cas", "otacky", "vykon", "kroutak"})
        EXPECT_EQ(d.Column(name), "") << name;
}

TEST(DataTxt, ReadsRecordsAtTheCursor)
{
    DataTxt d;
    d.Source("cas;otacky;\r\n1,5;3000;\r\n2;3100;\r\n");
    ASSERT_EQ(d.RecordCount(), 2);
    d.MoveFirst();
    EXPECT_EQ(d.Column("cas"), "1,5");
    EXPECT_EQ(d.Column("otacky"), "3000");
    d.MoveNext();
    EXPECT_EQ(d.Bookmark(), 1);
    EXPECT_EQ(d.Column("otacky"), "3100");
}

// Texts that break the usual shape load as documented; each row: text,
// record count, field count, and the values of fields "a" and "b" at record 0.
struct ShapeCase {
    const char* label;
    std::string text;
    int records;
    int fields;
    std::string a;
    std::string b;
};

class DataTxtShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DataTxtShapes, Loads)
{
    const ShapeCase& c = GetParam();
    DataTxt d;
    d.Source(c.text);
    EXPECT_EQ(d.RecordCount(), c.records);
    EXPECT_EQ(d.FieldCount(), c.fields);
    d.MoveFirst();
    EXPECT_EQ(d.Column("a"), c.a);
    EXPECT_EQ(d.Column("b"), c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Flaws, DataTxtShapes,
    ::testing::Values(
        ShapeCase{"header_only", "a;b;\r\n", 0, 2, "", ""},
        ShapeCase{"no_cr_at_all", "a;b;1;2;", 0, 1, "", ""},
        ShapeCase{"empty_text", "", 0, 1, "", ""},
        ShapeCase{"unterminated_last_line", "a;b;\r\n1;2;\r\n3;4;", 1, 2, "1", "2"},
        ShapeCase{"surplus_value_dropped", "a;b;\r\n1;2;3;\r\n", 1, 2, "1", "2"},
        ShapeCase{"line_without_separator", "a;b;\r\nxyz\r\n", 1, 2, "", ""},
        ShapeCase{"value_then_loose_text", "a;b;\r\n1;loose\r\n", 1, 2, "1", ""},
        ShapeCase{"empty_values_between_separators", "a;b;\r\n;7;\r\n", 1, 2, "", "7"},
        ShapeCase{"header_without_separator", "ab\r\n1;2;\r\n", 1, 1, "", ""},
        ShapeCase{"text_after_last_header_separator", "a;b;c\r\n1;2;3;\r\n", 1, 2, "1", "2"},
        ShapeCase{"cr_without_lf", "a;b;\r1;2;\r3;4;\r", 2, 2, "1", "2"},
        ShapeCase{"lf_only_lines_are_one_header", "a;b;\n1;2;\n", 0, 1, "", ""},
        ShapeCase{"consecutive_crs", "a;b;\r\r\r\n5;6;\r\n", 3, 2, "", ""}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.label); });

TEST(DataTxt, HeaderWithoutSeparatorGivesOneUnnamedField)
{
    DataTxt d;
    d.Source("no separators here");
    ASSERT_EQ(d.FieldCount(), 1);
    EXPECT_EQ(d.FieldName(1), "");
    // The unnamed field is found by the empty name, but there is no record.
    EXPECT_EQ(d.Column(""), "");
}

TEST(DataTxt, NamesAreExactAndTheFirstOfEqualNamesWins)
{
    DataTxt d;
    d.Source("x;X;x;\r\n1;2;3;\r\n");
    d.MoveFirst();
    EXPECT_EQ(d.Column("x"), "1");
    EXPECT_EQ(d.Column("X"), "2");
    EXPECT_EQ(d.Column("x "), "");
    EXPECT_EQ(d.Column("y"), "");
}

TEST(DataTxt, MoveBoundsAndEof)
{
    DataTxt d;
    d.Source("a;\r\n1;\r\n2;\r\n");
    d.Move(2);  // one past the last
    EXPECT_EQ(d.Bookmark(), 2);
    EXPECT_EQ(d.Column("a"), "");
    d.Move(3);  // past RecordCount: ignored
    EXPECT_EQ(d.Bookmark(), 2);
    d.Move(-1);
    EXPECT_EQ(d.Bookmark(), -1);
    EXPECT_EQ(d.Column("a"), "");
    d.Move(1);
    EXPECT_EQ(d.Column("a"), "2");
    for (int i = 0; i < 5; ++i)
        d.MoveNext();
    EXPECT_EQ(d.Bookmark(), 6);
    EXPECT_FALSE(d.Eof());
    EXPECT_EQ(d.Column("a"), "");
}

TEST(DataTxt, ReloadKeepsTheCursor)
{
    DataTxt d;
    d.Source("a;\r\n1;\r\n2;\r\n3;\r\n");
    d.Move(2);
    EXPECT_EQ(d.Column("a"), "3");
    d.Source("a;\r\n9;\r\n");
    EXPECT_EQ(d.Bookmark(), 2);  // now past the end
    EXPECT_EQ(d.Column("a"), "");
    d.MoveFirst();
    EXPECT_EQ(d.Column("a"), "9");
}

TEST(DataTxt, ValuesAreKeptAsTheyStand)
{
    DataTxt d;
    d.Source("čas ;Výkon;\r\n  1 ; -0,5e3 ;\r\n");
    d.MoveFirst();
    EXPECT_EQ(d.Column("čas "), "  1 ");
    EXPECT_EQ(d.Column("Výkon"), " -0,5e3 ");
}

TEST(DataTxt, ManyRecordsAndFields)
{
    std::string text = "a;b;c;d;\r\n";
    for (int i = 0; i < 40000; ++i)
        text += std::to_string(i) + ";x;y;z;\r\n";
    DataTxt d;
    d.Source(text);
    ASSERT_EQ(d.RecordCount(), 40000);
    d.Move(39999);
    EXPECT_EQ(d.Column("a"), "39999");

    // A header of 100,000 fields over many short lines stays small: only
    // values that the lines hold are kept.
    std::string wide;
    for (int i = 0; i < 100000; ++i)
        wide += "f" + std::to_string(i) + ";";
    wide += "\r\n";
    for (int i = 0; i < 100000; ++i)
        wide += "v;\r\n";
    d.Source(wide);
    EXPECT_EQ(d.FieldCount(), 100000);
    EXPECT_EQ(d.RecordCount(), 100000);
    d.Move(99999);
    EXPECT_EQ(d.Column("f0"), "v");
    EXPECT_EQ(d.Column("f99999"), "");
}

}  // namespace
}  // namespace ventrolla
