// The record set over a record text, with the cursor moved about.
//
// Input: a list of cursor moves (a count byte, then one byte each), a field
// name to look up, then the record text.

#include "FuzzInput.h"
#include "Harness.h"

#include "grid/DataTxt.h"

#include <algorithm>
#include <climits>

namespace ventrolla::fuzz {

namespace {

// The loading rules written out plainly, for texts whose every CR is followed
// by LF (the form every producer writes).
struct Table {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
};

// Only text ended by ';' becomes a field; "a;b" gives one field "a", and an empty line gives none.
std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ';') {
            fields.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// Only lines ended by a CR count, so text after the last CR is ignored; the first line gives the
// names and each later line one row, making rows.size() the CR count minus one.
Table ReferenceLoad(std::string_view text)
{
    Table t;
    std::vector<std::string_view> lines;  // every line that a CR ends
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', start)) {
        lines.push_back(text.substr(start, cr - start));
        // Steps over the CR and the LF that EveryCrHasLf requires to follow it.
        start = cr + 2;
    }
    t.names = lines.empty() ? std::vector<std::string>{} : SplitFields(lines[0]);
    // A header with no ';', or no header at all, still gives one empty name, matching the
    // FieldCount() >= 1 rule.
    if (t.names.empty())
        t.names.emplace_back();
    for (size_t r = 1; r < lines.size(); ++r) {
        std::vector<std::string> values = SplitFields(lines[r]);
        // Rows are cut or padded to the name count, so any field index is valid for any row.
        values.resize(t.names.size());
        t.rows.push_back(values);
    }
    return t;
}

bool EveryCrHasLf(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            return false;
    return true;
}

}  // namespace

void RunDataTxt(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    // The count byte sizes the list; past the end Byte() yields 0, so missing moves become
    // MoveNext steps.
    std::vector<uint8_t> moves(in.Byte());
    for (uint8_t& m : moves)
        m = in.Byte();
    const std::string wanted = in.Text();
    const std::string text = in.RestText();

    DataTxt records;
    FUZZ_CHECK(records.FieldCount() == 0 && records.RecordCount() == 0);
    records.Source(text);
    FUZZ_CHECK(records.FieldCount() >= 1);
    FUZZ_CHECK(records.RecordCount() >= 0);
    // Records are counted from CRs alone, LF or not: three CRs give two records, and zero or one
    // CR gives none.
    FUZZ_CHECK(records.RecordCount() == static_cast<int32_t>(std::max<ptrdiff_t>(
                                            std::count(text.begin(), text.end(), '\r') - 1, 0)));
    // Field numbers run from 1 to FieldCount(), so 0 and one past the end must give empty names.
    FUZZ_CHECK(records.FieldName(0).empty() && records.FieldName(records.FieldCount() + 1).empty());
    FUZZ_CHECK(!records.Eof());

    const bool plain = EveryCrHasLf(text);
    const Table reference = plain ? ReferenceLoad(text) : Table{};
    if (plain) {
        FUZZ_CHECK(static_cast<size_t>(records.FieldCount()) == reference.names.size());
        for (int32_t k = 1; k <= records.FieldCount(); ++k)
            FUZZ_CHECK(records.FieldName(k) == reference.names[static_cast<size_t>(k - 1)]);
    }

    // Every cell of every record through the first field of each name.
    auto checkRecord = [&] {
        const int32_t cursor = records.Bookmark();
        // A cursor before the first record, or at or past RecordCount(), must read every column as
        // empty.
        const bool onRecord = cursor >= 0 && cursor < records.RecordCount();
        for (int32_t k = 1; k <= records.FieldCount(); ++k) {
            const std::string name = records.FieldName(k);
            const std::string value = records.Column(name);
            FUZZ_CHECK(value.size() <= text.size());
            FUZZ_CHECK(value.find(';') == std::string::npos && value.find('\r') == std::string::npos);
            if (!onRecord) {
                FUZZ_CHECK(value.empty());
            } else if (plain) {
                // With duplicate names such as "a;a;A;", Column("a") must give the first "a"
                // column for both field 1 and field 2.
                const size_t first = static_cast<size_t>(
                    std::find(reference.names.begin(), reference.names.end(), name) - reference.names.begin());
                FUZZ_CHECK(value == reference.rows[static_cast<size_t>(cursor)][first]);
            }
        }
        const std::string other = records.Column(wanted);
        FUZZ_CHECK(onRecord || other.empty());
    };
    records.MoveFirst();
    // Visits RecordCount()+1 positions so the one past the last record is checked too, capped at
    // 2000.
    for (int32_t r = 0; r <= records.RecordCount() && r < 2000; ++r, records.MoveNext())
        checkRecord();

    // The cursor wherever the moves take it.
    records.MoveFirst();
    for (uint8_t m : moves) {
        const int32_t before = records.Bookmark();
        switch (m & 3) {
        case 0:
            records.MoveNext();
            // MoveNext adds exactly one, except at INT32_MAX, where no wrap is required.
            FUZZ_CHECK(records.Bookmark() == before + 1 || before == INT32_MAX);
            break;
        case 1: {
            // m >> 2 is 0..63, so pos runs from -20 to 43; the seed byte (21 << 2) | 1 gives 21 -
            // 20 = 1.
            const int32_t pos = static_cast<int32_t>(m >> 2) - 20;
            records.Move(pos);
            // Negative targets are taken as given; only a target past RecordCount() leaves the
            // cursor where it was.
            FUZZ_CHECK(records.Bookmark() == (pos > records.RecordCount() ? before : pos));
            break;
        }
        case 2:
            // Asks for RecordCount() or one more (m >> 7 is 0 or 1); only the following
            // checkRecord tests the result.
            records.Move(records.RecordCount() + (m >> 7));
            break;
        default:
            records.Move((m & 4) ? INT32_MIN : INT32_MAX);
            break;
        }
        checkRecord();
    }

    // A second, shorter text keeps the cursor.
    const int32_t cursor = records.Bookmark();
    // Reloading must keep the bookmark as it was, even when the half text holds fewer records.
    records.Source(text.substr(0, text.size() / 2));
    FUZZ_CHECK(records.Bookmark() == cursor);
    checkRecord();
}

std::vector<Bytes> DataTxtSeeds()
{
    std::vector<Bytes> seeds;
    // Writes the framing RunDataTxt reads: count byte, moves, the name through Text (at most 255
    // bytes), then the record text.
    auto seed = [&](std::vector<uint8_t> moves, const char* name, std::string_view text) {
        FuzzWriter w;
        w.Byte(static_cast<uint8_t>(moves.size()));
        for (uint8_t m : moves)
            w.Byte(m);
        seeds.push_back(w.Text(name).Rest(text).Bytes());
    };
    seed({0, 0, 1}, "cas", "cas;otacky;vykon;kroutak;\r\n;;;;\r\n");
    seed({(21 << 2) | 1, 0, 0, 2}, "otacky", "cas;otacky;\r\n1.5;3000;\r\n1.6;3100;extra;\r\nnoend;\r\n");
    seed({2, 130, 3, 7}, "", "no carriage return at all;");
    seed({0}, "a", "a;a;A;\r\n1;2;3;\r\n;x\r\n\r\n");
    seed({1, 5, 9}, "x", "x;\ry;\r\r\n1;\r");
    return seeds;
}

}  // namespace ventrolla::fuzz
