/*
 * Turns floats into text for people. SystemDecimalSeparator reads the separator from the C locale,
 * falling back to ".". SingleText lets snprintf's %.6e round to seven significant digits. It then
 * strips trailing zeros and lays the digits out in fixed or exponent form with the given
 * separator.
 */
#include "output/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ventrolla {

std::string SystemDecimalSeparator()
{
    const std::lconv* conv = std::localeconv();
    if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0')
        return ".";
    return conv->decimal_point;
}

std::string SingleText(float value, std::string_view decimalSeparator)
{
    // Zero, NaN and infinity all print as "0", and a negative zero also matches value == 0, so it
    // gets no sign.
    if (value == 0.0f || !std::isfinite(value))
        return "0";

    // Seven significant digits, rounded from the exact value (exact halves to even).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    std::string digits;
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // For 12345678, %.6e gives "1.234568e+07", so digits is "1234568" and exponent is 7. That
    // exponent reaches the bound, so the value prints as "1.234568E+07".
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0.0f ? "-" : "";
    if (exponent >= 7 || exponent < -4) {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1, std::string::npos);
        }
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += tail;
    } else if (exponent >= 0) {
        // whole is the count of digits before the separator. For 3100, digits is "31", exponent 3
        // and whole 4, so two zeros are appended to make "3100".
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text.append(digits, 0, whole);
            text += decimalSeparator;
            text.append(digits, whole, std::string::npos);
        }
    } else {
        text += '0';
        text += decimalSeparator;
        // For 0.0025, digits is "25" and exponent -3, so two zeros follow "0." and the result is
        // "0.0025".
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

}  // namespace ventrolla
