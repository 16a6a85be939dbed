#pragma once
// The grid's columns and the text that defines them.
//
// A column definition is a sequence of entries, each ended by "^":
//     name "&" caption ":" width
// e.g. "cas&Čas:75^otacky&Otáčky:75^". Text after the last "^" is ignored.
// A field that an entry lacks keeps its empty value: without "&" the name is
// empty and the caption is the text before ":"; without ":" the caption is
// empty and the width 0; a width that is not a number gives 0. The width is
// read in the user's number format (the decimal separator is passed in).
//
// The column list of a grid is numbered from 1; entry 0 exists, is empty and
// is never shown (GridColumns below).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

struct GridColumn {
    std::string name;     // field name of the record text; key in the sort text and events
    std::string caption;  // header text before any change by a paint handler
    double width = 0;     // pixels
    uint8_t sortState = 0;  // 0 none, 1 ascending, 2 descending
};

// Entry 0 is an empty placeholder; columns are 1 .. size() - 1.
using GridColumns = std::vector<GridColumn>;

// Widths are kept within 0 .. kMaxColumnWidth, so that a hand-edited
// definition cannot push the painting arithmetic out of range.
inline constexpr double kMaxColumnWidth = 32767;

// The entries of a definition, in order (sort states 0).
std::vector<GridColumn> ParseDefinition(std::string_view text, std::string_view decimalSeparator);

// A width as written in a definition: blanks around, an optional sign, digits
// with the given decimal separator, an optional exponent. 0 when the whole
// text is not such a number; clamped to 0 .. kMaxColumnWidth.
double ParseWidth(std::string_view text, std::string_view decimalSeparator);

// A width as a definition holds it: a whole number without a decimal part,
// otherwise the shortest exact form with the given decimal separator.
std::string FormatWidth(double width, std::string_view decimalSeparator);

// The definition of columns 1 .. n in display order (the defined captions).
std::string BuildDefinition(const GridColumns& columns, std::string_view decimalSeparator);

// Whether two lists of entries hold the same field names, in any order (as
// many times each). A saved layout is only a rearrangement of the host's.
bool SameFieldNames(const std::vector<GridColumn>& a, const std::vector<GridColumn>& b);

// Marks the columns named in the sort text: a column whose name occurs as
// " " + name + " " gets state 2 when the text (blanks trimmed) ends in "desc"
// in any letter case, else 1. Columns not named keep their state.
void ApplyOrderBy(GridColumns& columns, std::string_view orderBy);

// The column under x (pixels of the header strip or the cells), walking the
// columns from `firstVisible` to the last and adding up their widths: the first
// whose running sum is greater than x. When none reaches past x, the column is
// n + 1 and the edge the sum of all visible widths.
struct ColumnHit {
    int column = 0;
    double rightEdge = 0;
};
ColumnHit ColumnUnderX(const GridColumns& columns, int firstVisible, double x);

// Takes column `from` out and puts it at position `to` (both 1 .. n); the
// columns between move one place towards the gap. Out-of-range numbers do nothing.
void MoveColumn(GridColumns& columns, int from, int to);

}  // namespace ventrolla
