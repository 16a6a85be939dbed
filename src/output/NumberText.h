#pragma once
// Numbers written for people (the grid's record text, the data file): a
// single-precision value with up to 7 significant digits and no trailing
// zeros, the leading zero kept below 1 ("0.5", "-0.25"), exponent form from
// 10,000,000 up and below 0.0001 ("1.234568E+07", "1E-05"), and the system's
// decimal separator.

#include <string>
#include <string_view>

namespace ventrolla {

// The decimal separator of the C library's current locale (localeconv()):
// "." under LC_ALL=C, "," under a Czech locale that was set with setlocale.
std::string SystemDecimalSeparator();

// The text of a single-precision value, e.g. "3100", "0.5", "-2.5E-06".
std::string SingleText(float value, std::string_view decimalSeparator);

}  // namespace ventrolla
