/*
 * Reads and writes the "^"-ended column definition and works on column lists numbered from 1.
 * ParseDefinition cuts the text at each "^". ParseEntry splits each entry at its first "&" and
 * first ":". ParseWidth rebuilds the width in C form before parsing it with std::from_chars, and
 * FormatWidth writes it back with the same separator, so BuildDefinition's output reads back
 * through ParseDefinition. The remaining functions mark sort states, find the column under an x,
 * and move a column within the list.
 */
#include "grid/GridDefinition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ventrolla {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// For a number (sign, digits, ".", digits, "e", exponent) that a double cannot
// hold: whether it is too small rather than too large. The decimal position of
// its first significant digit plus the exponent tells, being far from 0 for
// any such number.
bool TooSmallForDouble(std::string_view number)
{
    constexpr long long kFar = 1000000000;
    size_t i = (number[0] == '+' || number[0] == '-') ? 1 : 0;
    long long order = 0;
    bool significant = false;
    bool afterPoint = false;
    // order counts the digits before the point, from the first nonzero one, and subtracts each
    // zero after the point that comes before the first significant digit. For "0.00012e-400" order
    // is -2, and -2 - 400 < 0 means too small. For "12.5e400" order is 2, and 2 + 400 is too
    // large.
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.')
            afterPoint = true;
        else if (!significant && number[i] == '0')
            order -= afterPoint ? 1 : 0;
        else if (!afterPoint && order < kFar)
            significant = true, ++order;
        else
            significant = true;
    }
    long long exponent = 0;
    bool negative = false;
    // Steps over the 'e' and reads the exponent's sign, if there is one.
    if (i < number.size() && ++i < number.size() && (number[i] == '+' || number[i] == '-'))
        negative = number[i++] == '-';
    for (; i < number.size(); ++i)
        exponent = std::min(exponent * 10 + (number[i] - '0'), kFar);
    return std::max(order, -kFar) + (negative ? -exponent : exponent) < 0;
}

GridColumn ParseEntry(std::string_view entry, std::string_view decimalSeparator)
{
    GridColumn column;
    const size_t amp = entry.find('&');
    const size_t colon = entry.find(':');
    if (amp != std::string_view::npos)
        column.name = std::string(entry.substr(0, amp));
    const size_t captionStart = amp == std::string_view::npos ? 0 : amp + 1;
    if (colon != std::string_view::npos) {
        // If ":" comes before the caption's start, as in "x:1&y", the caption stays empty. The
        // name becomes "x:1" and the width is read from "1&y", which gives 0.
        if (colon >= captionStart)
            column.caption = std::string(entry.substr(captionStart, colon - captionStart));
        column.width = ParseWidth(entry.substr(colon + 1), decimalSeparator);
    }
    return column;
}

}  // namespace

double ParseWidth(std::string_view text, std::string_view decimalSeparator)
{
    const std::string_view s = TrimBlanks(text);
    // Rebuild the number in the C form ("." as the point) while checking its shape.
    std::string plain;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        plain += s[i++];
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        plain += s[i++];
        ++digits;
    }
    // The separator is accepted only when it is nonempty. With "," as separator, "7,5" becomes
    // "7.5".
    if (!decimalSeparator.empty() && s.substr(i, decimalSeparator.size()) == decimalSeparator) {
        i += decimalSeparator.size();
        plain += '.';
        while (i < s.size() && IsDigit(s[i])) {
            plain += s[i++];
            ++digits;
        }
    }
    // Catches "", "+", "-", and a separator on its own.
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            plain += s[i++];
        size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            plain += s[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return 0;
    }
    if (i != s.size())
        return 0;
    double value = 0;
    const char* first = plain.data();
    // std::from_chars does not take a leading '+', so it is skipped.
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return plain.front() == '-' || TooSmallForDouble(plain) ? 0 : kMaxColumnWidth;
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    // For example, "-5" gives 0 and "40000" gives 32767.
    return std::clamp(value, 0.0, kMaxColumnWidth);
}

std::string FormatWidth(double width, std::string_view decimalSeparator)
{
    if (!std::isfinite(width))
        return "0";
    char buffer[64];
    // Whole widths below 1e15 are written without a point or exponent, e.g. 75 as "75". Others use
    // the shortest std::to_chars form, so 7.5 with "," becomes "7,5".
    if (width == std::floor(width) && std::fabs(width) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", width);
        return buffer;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, width);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::vector<GridColumn> ParseDefinition(std::string_view text, std::string_view decimalSeparator)
{
    std::vector<GridColumn> entries;
    size_t start = 0;
    for (size_t end = text.find('^'); end != std::string_view::npos; end = text.find('^', start)) {
        entries.push_back(ParseEntry(text.substr(start, end - start), decimalSeparator));
        start = end + 1;
    }
    return entries;
}

std::string BuildDefinition(const GridColumns& columns, std::string_view decimalSeparator)
{
    std::string text;
    // Starts at 1 because entry 0 is the placeholder.
    for (size_t l = 1; l < columns.size(); ++l) {
        const GridColumn& c = columns[l];
        text += c.name;
        text += '&';
        text += c.caption;
        text += ':';
        text += FormatWidth(c.width, decimalSeparator);
        text += '^';
    }
    return text;
}

bool SameFieldNames(const std::vector<GridColumn>& a, const std::vector<GridColumn>& b)
{
    if (a.size() != b.size())
        return false;
    std::vector<std::string_view> na, nb;
    na.reserve(a.size());
    nb.reserve(b.size());
    for (const GridColumn& c : a)
        na.push_back(c.name);
    for (const GridColumn& c : b)
        nb.push_back(c.name);
    // After sorting, {"a","b"} matches {"b","a"}, but {"a","a"} does not match {"a","b"}.
    std::sort(na.begin(), na.end());
    std::sort(nb.begin(), nb.end());
    return na == nb;
}

void ApplyOrderBy(GridColumns& columns, std::string_view orderBy)
{
    const std::string_view trimmed = TrimBlanks(orderBy);
    bool descending = false;
    if (trimmed.size() >= 4) {
        std::string tail(trimmed.substr(trimmed.size() - 4));
        std::transform(tail.begin(), tail.end(), tail.begin(), AsciiLower);
        descending = tail == "desc";
    }
    for (size_t l = 1; l < columns.size(); ++l) {
        // A name matches only with a blank on each side, so "cas" matches " cas " but not " casx
        // ". The search runs on the untrimmed text, and the one "desc" choice applies to every
        // column named.
        const std::string key = " " + columns[l].name + " ";
        if (orderBy.find(key) != std::string_view::npos)
            columns[l].sortState = descending ? 2 : 1;
    }
}

ColumnHit ColumnUnderX(const GridColumns& columns, int firstVisible, double x)
{
    const int n = static_cast<int>(columns.size()) - 1;
    double sum = 0;
    // With widths 75 and 75 and firstVisible 1: x = 100 gives column 2 with edge 150, and x = 150
    // gives column 3 with edge 150.
    for (int i = std::max(firstVisible, 1); i <= n; ++i) {
        sum += columns[static_cast<size_t>(i)].width;
        if (sum > x)
            return {i, sum};
    }
    return {n + 1, sum};
}

void MoveColumn(GridColumns& columns, int from, int to)
{
    const int n = static_cast<int>(columns.size()) - 1;
    if (from < 1 || from > n || to < 1 || to > n || from == to)
        return;
    const auto first = columns.begin();
    // Moving from 1 to 3 turns [_,A,B,C,D] into [_,B,C,A,D]. Moving from 3 to 1 turns it into
    // [_,C,A,B,D].
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

}  // namespace ventrolla
