#pragma once
// Numeric rules shared by the whole engine.
//
// The measuring routines were first written in a language that rounds halves
// to even, keeps lists in single precision, and skips a statement that fails
// (a division by zero, an overflow). These helpers make each of those rules an
// explicit, checked operation, so that no routine relies on undefined
// behaviour or exceptions for control flow.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ventrolla {

// Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// a / b, or nothing when the division fails (b is 0, or the result is not finite).
std::optional<double> CheckedDivide(double a, double b);

// x stored in single precision, or nothing when it does not fit (overflow, NaN).
std::optional<float> ToSingle(double x);

// x rounded half to even into a signed 16-bit value, or nothing when out of range.
std::optional<int16_t> ToInt16(double x);

// x rounded half to even into a signed 32-bit value, or nothing when out of range.
std::optional<int32_t> ToInt32(double x);

// The number at the start of a text box's text: leading blanks skipped, an
// optional sign, digits with "." as the decimal point whatever the locale, an
// optional exponent (E or D). 0 when the text does not begin with a number or
// the number is too large to hold.
double NumberAtStart(std::string_view text);

}  // namespace ventrolla
