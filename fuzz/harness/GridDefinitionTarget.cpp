// The grid's column definition (the host's text, or a layout read back from
// the settings), the sort text `OrderBy`, and the column arithmetic that runs
// on the parsed columns.
//
// Input: options, the sort text, two column numbers, an x position, then the
// definition.
//   bits 0-1 the decimal separator ("." "," "" or the first byte of the sort text)

#include "FuzzInput.h"
#include "Harness.h"

#include "grid/GridDefinition.h"

#include <algorithm>
#include <cmath>

namespace ventrolla::fuzz {

namespace {

size_t CountEntries(std::string_view text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '^'));
}

}  // namespace

void RunGridDefinition(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    const std::string orderBy = in.Text();
    const int from = in.Byte();
    const int to = in.Byte();
    const double x = static_cast<double>(static_cast<int8_t>(in.Byte())) * 37.0;
    const std::string definition = in.RestText();

    std::string separator;
    switch (options & 3) {
    case 0: separator = "."; break;
    case 1: separator = ","; break;
    case 2: break;
    default: separator = orderBy.substr(0, 1); break;
    }

    const std::vector<GridColumn> entries = ParseDefinition(definition, separator);
    FUZZ_CHECK(entries.size() == CountEntries(definition));
    for (const GridColumn& c : entries) {
        FUZZ_CHECK(c.name.find('&') == std::string::npos && c.name.find('^') == std::string::npos);
        FUZZ_CHECK(c.caption.find(':') == std::string::npos && c.caption.find('^') == std::string::npos);
        FUZZ_CHECK(c.width >= 0.0 && c.width <= kMaxColumnWidth);
        FUZZ_CHECK(c.sortState == 0);
    }

    // A definition built from the columns reads back as the same columns
    // (with a real decimal separator, and for names that do not hold the
    // caption's ":").
    GridColumns columns(1);
    columns.insert(columns.end(), entries.begin(), entries.end());
    const std::string built = BuildDefinition(columns, separator);
    const std::vector<GridColumn> again = ParseDefinition(built, separator);
    if (separator == "." || separator == ",") {
        FUZZ_CHECK(again.size() == entries.size());
        FUZZ_CHECK(SameFieldNames(entries, again));
        for (size_t i = 0; i < entries.size() && i < again.size(); ++i) {
            if (entries[i].name.find(':') != std::string::npos)
                continue;
            FUZZ_CHECK(again[i].name == entries[i].name);
            FUZZ_CHECK(again[i].caption == entries[i].caption);
            FUZZ_CHECK(again[i].width == entries[i].width);
        }
    }

    // Sorting marks.
    ApplyOrderBy(columns, orderBy);
    for (size_t l = 1; l < columns.size(); ++l) {
        FUZZ_CHECK(columns[l].sortState <= 2);
        const bool named = orderBy.find(" " + columns[l].name + " ") != std::string::npos;
        FUZZ_CHECK((columns[l].sortState != 0) == named);
    }

    // The column under a position, and a column dragged elsewhere.
    const int n = static_cast<int>(columns.size()) - 1;
    const ColumnHit hit = ColumnUnderX(columns, from % (n + 2), x);
    FUZZ_CHECK(hit.column >= 1 && hit.column <= n + 1);
    FUZZ_CHECK(std::isfinite(hit.rightEdge));
    if (hit.column <= n)
        FUZZ_CHECK(hit.rightEdge > x);

    GridColumns moved = columns;
    MoveColumn(moved, from % (n + 2), to % (n + 2));
    FUZZ_CHECK(moved.size() == columns.size());
    FUZZ_CHECK(moved[0].name.empty() && moved[0].caption.empty());
    const std::vector<GridColumn> movedEntries(moved.begin() + 1, moved.end());
    FUZZ_CHECK(SameFieldNames(movedEntries, entries));
}

std::vector<Bytes> GridDefinitionSeeds()
{
    std::vector<Bytes> seeds;
    auto seed = [&](uint8_t options, const char* orderBy, uint8_t from, uint8_t to, uint8_t x,
                    std::string_view definition) {
        seeds.push_back(
            FuzzWriter().Byte(options).Text(orderBy).Byte(from).Byte(to).Byte(x).Rest(definition).Bytes());
    };
    seed(0, "", 1, 3, 2, "cas&Čas:75^otacky&Otáčky:75^vykon&Výkon:75^kroutak&Kroutící moment:90^");
    seed(1, " otacky desc", 2, 1, 5, "cas&Čas:75,5^otacky&Otáčky:1e2^");
    seed(0, " cas  DESC ", 4, 2, 200, "a&b^c:12^&:x^no caret at the end");
    seed(3, ",", 0, 9, 40, "x&y:-5^x&y:99999^:^^&^e&f:1.5e-3^");
    seed(2, " a ", 1, 1, 1, "a&A:0010^b&B: 7 ^");
    return seeds;
}

}  // namespace ventrolla::fuzz
