#include "measurement/Numeric.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>

namespace ventrolla {

// RoundHalfEven, CheckedDivide, ToSingle, ToInt16 and ToInt32 are inline in the
// header: they sit in the inner loops of the curve and power calculations.

double NumberAtStart(std::string_view text)
{
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < text.size() && blank(text[i]))
        ++i;

    // Collect sign, digits, point, digits and exponent into a plain C-locale
    // number text; anything after the first character that does not fit ends it.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        number += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        // Leading zeros of the exponent count for nothing; an exponent of more
        // than six digits is out of range either way, so it is held at 999999.
        size_t expDigits = 0;
        size_t significant = 0;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j, ++expDigits) {
            if (significant == 0 && text[j] == '0')
                continue;
            if (++significant <= 6)
                exponent += text[j];
        }
        if (significant > 6)
            exponent.replace(exponent.size() - 6, 6, "999999");
        if (expDigits > 0)
            number += significant > 0 ? exponent : exponent + '0';
    }

    double value = 0.0;
    const char* first = number.data();
    if (*first == '-')
        ++first;  // from_chars takes no leading '+', and '-' is handled below
    const auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
    (void)ptr;
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return number[0] == '-' ? -value : value;
}

}  // namespace ventrolla
