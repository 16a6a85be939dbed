/*
 * Small text helpers for the report page. FixedDecimals scales the value by a power of ten, rounds
 * it and places the separator into the digits of the whole result. HtmlEscape and UrlPathSegment
 * make outside text fit for HTML content and for a relative link. FileNameOfPath cuts off
 * everything up to the last slash.
 */
#include "output/ReportFormat.h"

#include "measurement/Numeric.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ventrolla {

std::string FixedDecimals(double value, int decimals, std::string_view decimalSeparator)
{
    // A negative decimal count is treated as 0, and NaN or infinity prints as zero with the
    // requested places.
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        value = 0.0;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    // A single-precision value times 10 or 100 is exact in double precision,
    // so an exact half is seen as one.
    const double scaled = RoundHalfEven(value * scale);

    std::string digits;
    bool negative = false;
    if (std::fabs(scaled) < 9.0e18) {
        // Below 9e18 the rounded value fits an int64_t. For example, 3100 with one decimal scales
        // to 31000, so digits is "31000" and the text is "3100" plus the separator and "0".
        const int64_t n = static_cast<int64_t>(scaled);
        // A negative value that rounds to zero gives n = 0 and no minus sign, so -0.04 with one
        // decimal prints "0.0".
        negative = n < 0;
        digits = std::to_string(negative ? -n : n);
    } else {
        // Beyond whole 64-bit numbers: the digits of the (already whole) value.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(scaled));
        negative = scaled < 0;
        digits = buffer;
    }
    const size_t places = static_cast<size_t>(decimals);
    // Leading zeros are added so at least one digit stands before the separator. For 0.05 to two
    // places, digits "5" becomes "005" and prints as "0.05".
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');

    std::string text = negative ? "-" : "";
    text.append(digits, 0, digits.size() - places);
    if (places > 0) {
        text += decimalSeparator;
        text.append(digits, digits.size() - places, places);
    }
    return text;
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string_view FileNameOfPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // Only '/' separates parts here, so a backslash stays inside the name, and a path ending in
    // '/' gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string UrlPathSegment(std::string_view fileName)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(fileName.size() * 3);
    for (const char c : fileName) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            // Each other byte becomes two upper-case hex digits from its high and low nibble, so a
            // blank gives %20. Each byte of a multi-byte UTF-8 letter is encoded on its own.
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace ventrolla
