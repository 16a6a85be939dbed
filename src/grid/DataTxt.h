#pragma once
// DataTxt: a small table that arrives as one text, the record text.
//
// Line 1 holds the field names, every later line one record; every field is
// ended by ";" and every line by CR LF. Names and values are kept exactly as
// they stand between the separators; nothing is converted. Cells are read by
// field name at a movable cursor (0 = first record, RecordCount = one past
// the last; the cursor may also be negative).
//
// No operation reports an error: flaws in the text are absorbed (surplus
// values dropped, missing values empty, a text without CR gives one unnamed
// field and no records).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

class DataTxt {
public:
    // Loads the record text (the text itself, never a file name). Replaces
    // names, counts and cells; the cursor is left where it was.
    void Source(std::string_view file);

    void MoveFirst() { cursor_ = 0; }
    // No upper bound: the cursor may run past RecordCount.
    void MoveNext();
    // Ignored when pos is greater than RecordCount; negative positions are accepted.
    void Move(int32_t pos);

    int32_t Bookmark() const { return cursor_; }
    int32_t RecordCount() const { return rowCount_; }
    // Always false: callers find the end by comparing Bookmark with RecordCount.
    bool Eof() const { return false; }

    // The value of field `col` (exact, case-sensitive name; the first of equal
    // names) in the current record; empty when there is no such field or the
    // cursor stands on no record.
    std::string Column(std::string_view col) const;

    // Number of fields: 0 before the first load, at least 1 after any load.
    int32_t FieldCount() const { return static_cast<int32_t>(names_.size()); }
    // Name of field k (1 to FieldCount); empty outside that range.
    std::string FieldName(int32_t k) const;

private:
    struct Span {
        size_t start = 0;
        size_t length = 0;
    };

    int32_t cursor_ = 0;
    int32_t rowCount_ = 0;
    std::string text_;                 // the loaded text; names and cells point into it
    std::vector<Span> names_;
    std::vector<Span> cells_;          // values of all records, record after record
    std::vector<size_t> rowStarts_;    // record r (from 0) owns cells_[rowStarts_[r] .. rowStarts_[r + 1])
};

}  // namespace ventrolla
