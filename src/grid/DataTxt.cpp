#include "grid/DataTxt.h"

#include <limits>

namespace ventrolla {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kSeparator = ';';

}  // namespace

void DataTxt::Source(std::string_view file)
{
    text_.assign(file.data(), file.size());
    names_.clear();
    cells_.clear();
    rowStarts_.clear();
    rowCount_ = 0;

    const std::string_view text(text_);

    // The header is the text before the first CR; without any CR it is empty.
    const size_t headerEnd = text.find(kCr);
    const size_t headerLength = headerEnd == std::string_view::npos ? 0 : headerEnd;

    // Field k is the text between the (k-1)-th and the k-th ";"; text after the
    // last ";" is ignored. A header without ";" gives one field with an empty name.
    size_t start = 0;
    for (size_t i = 0; i < headerLength; ++i) {
        if (text[i] == kSeparator) {
            names_.push_back({start, i - start});
            start = i + 1;
        }
    }
    if (names_.empty())
        names_.push_back({0, 0});
    const size_t fieldCount = names_.size();

    if (headerEnd == std::string_view::npos)
        return;

    // Every CR after the header's ends one record; a last line without CR is
    // not a record. The LF that follows a CR is skipped.
    size_t lineStart = headerEnd + 1;
    if (lineStart < text.size() && text[lineStart] == kLf)
        ++lineStart;
    rowStarts_.push_back(0);
    while (lineStart <= text.size()) {
        const size_t lineEnd = text.find(kCr, lineStart);
        if (lineEnd == std::string_view::npos)
            break;
        size_t valueStart = lineStart;
        size_t values = 0;
        for (size_t i = lineStart; i < lineEnd && values < fieldCount; ++i) {
            if (text[i] == kSeparator) {
                cells_.push_back({valueStart, i - valueStart});
                valueStart = i + 1;
                ++values;
            }
        }
        rowStarts_.push_back(cells_.size());
        if (rowCount_ == std::numeric_limits<int32_t>::max())
            break;
        ++rowCount_;
        lineStart = lineEnd + 1;
        if (lineStart < text.size() && text[lineStart] == kLf)
            ++lineStart;
    }
}

void DataTxt::MoveNext()
{
    if (cursor_ < std::numeric_limits<int32_t>::max())
        ++cursor_;
}

void DataTxt::Move(int32_t pos)
{
    if (pos > rowCount_)
        return;
    cursor_ = pos;
}

std::string DataTxt::FieldName(int32_t k) const
{
    if (k < 1 || k > FieldCount())
        return {};
    const Span& name = names_[static_cast<size_t>(k - 1)];
    return text_.substr(name.start, name.length);
}

std::string DataTxt::Column(std::string_view col) const
{
    if (cursor_ < 0 || cursor_ >= rowCount_)
        return {};
    const std::string_view text(text_);
    for (size_t k = 0; k < names_.size(); ++k) {
        if (text.substr(names_[k].start, names_[k].length) != col)
            continue;
        const size_t row = static_cast<size_t>(cursor_);
        const size_t first = rowStarts_[row];
        const size_t last = rowStarts_[row + 1];
        if (first + k >= last)
            return {};  // the line had no ";"-ended value for this field
        const Span& cell = cells_[first + k];
        return text_.substr(cell.start, cell.length);
    }
    return {};
}

}  // namespace ventrolla
