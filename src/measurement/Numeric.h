#pragma once
// Numeric rules shared by the whole engine.
//
// The measuring routines were first written in a language that rounds halves
// to even, keeps lists in single precision, and skips a statement that fails
// (a division by zero, an overflow). These helpers make each of those rules an
// explicit, checked operation, so that no routine relies on undefined
// behaviour or exceptions for control flow.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ventrolla {

// Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double RoundHalfEven(double x)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; do the rule by hand so it never depends on that.
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// a / b, or nothing when the division fails (b is 0, or the result is not finite).
inline std::optional<double> CheckedDivide(double a, double b)
{
    if (b == 0.0)
        return std::nullopt;
    const double q = a / b;
    if (!std::isfinite(q))
        return std::nullopt;
    return q;
}

// x stored in single precision, or nothing when it does not fit (overflow, NaN).
inline std::optional<float> ToSingle(double x)
{
    if (std::isnan(x) || std::isinf(x))
        return std::nullopt;
    const float f = static_cast<float>(x);
    if (std::isinf(f))
        return std::nullopt;
    return f;
}

// x rounded half to even into a signed 16-bit value, or nothing when out of range.
inline std::optional<int16_t> ToInt16(double x)
{
    const double r = RoundHalfEven(x);
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<int16_t>(r);
}

// x rounded half to even into a signed 32-bit value, or nothing when out of range.
inline std::optional<int32_t> ToInt32(double x)
{
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<int32_t>(r);
}

// The number at the start of a text box's text: leading blanks skipped, an
// optional sign, digits with "." as the decimal point whatever the locale, an
// optional exponent (E or D). 0 when the text does not begin with a number or
// the number is too large to hold.
double NumberAtStart(std::string_view text);

}  // namespace ventrolla
