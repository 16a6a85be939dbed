#pragma once
// Small text pieces of the printed test report: numbers in the report's fixed
// formats, text made safe for an HTML page, and the page's reference to the
// chart bitmap beside it.

#include <string>
#include <string_view>

namespace ventrolla {

// `value` rounded to `decimals` places (exact halves to the even neighbour)
// and written as the formats "###0.0" / "###0.00" write it: at least one digit
// before the separator, exactly `decimals` after it, no grouping
// (3100 -> "3100.0", 1.125 -> "1.12", -0.04 -> "0.0").
std::string FixedDecimals(double value, int decimals, std::string_view decimalSeparator);

// The text with the five characters that mean something in HTML written as
// character references (& < > " '), so that it shows as written.
std::string HtmlEscape(std::string_view text);

// The last part of a path: what follows the last "/" (the whole text when
// there is none).
std::string_view FileNameOfPath(std::string_view path);

// A file name as one relative URL path segment: letters, digits and "-._~"
// stay, every other byte becomes %XX. The result refers to the file in the
// page's own folder whatever the name holds (blanks, "#", "?", ":", quotes,
// non-ASCII letters), and is safe inside a quoted HTML attribute.
std::string UrlPathSegment(std::string_view fileName);

}  // namespace ventrolla
