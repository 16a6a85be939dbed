// "The number at the start of the text", which every box of the window is read
// through, and its neighbours: the limit check over the limit boxes, the
// Expert points box, the grid's width numbers, and the numbers written out
// for people (which must read back as the same value).
//
// Input: options, then the text.
//   bits 0-1 the decimal separator for the grid's widths ("." "," "" or the text's first byte)

#include "FuzzInput.h"
#include "Harness.h"

#include "analysis/SignalLimits.h"
#include "curve/CurveInputs.h"
#include "grid/GridDefinition.h"
#include "measurement/Numeric.h"
#include "output/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ventrolla::fuzz {

namespace {

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// The rule written out once more, plainly: blanks, a sign, digits with "." as
// the point, an exponent with E or D; read by the C library.
double ReferenceNumberAtStart(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    bool digits = false;
    while (i < text.size() && Digit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && Digit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && std::strchr("eEdD", text[i]) && text[i] != '\0') {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        if (j < text.size() && Digit(text[j])) {
            while (j < text.size() && Digit(text[j]))
                exponent += text[j++];
            number += exponent;
        }
    }
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// A grid width written out plainly: the whole text (blanks around it aside)
// is a number with "." as the point, read by the C library and kept within
// 0 .. kMaxColumnWidth; anything else is 0.
double ReferenceWidth(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; i < text.size() && Digit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && Digit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        for (; i < text.size() && Digit(text[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return 0.0;
    }
    if (i != text.size())
        return 0.0;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, kMaxColumnWidth);
}

}  // namespace

void RunNumber(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    const std::string text = in.RestText();

    const double n = NumberAtStart(text);
    FUZZ_CHECK(std::isfinite(n));
    FUZZ_CHECK(n == ReferenceNumberAtStart(text));

    // The limit boxes.
    SignalSettings signal;
    signal.peakText = text;
    signal.restText = text.substr(text.size() / 2);
    signal.samplesText = text.substr(text.size() / 3);
    for (bool ttl : {false, true}) {
        signal.ttl = ttl;
        const LimitCheck c = CheckLimits(signal);
        FUZZ_CHECK(c.peak >= 0 && c.peak <= 255 && c.rest >= 0 && c.rest <= 255);
        if (c.ok())
            FUZZ_CHECK(c.restSamples >= 1.0f && c.restSamples <= 100.0f && c.peak > c.rest);
        FUZZ_CHECK(c.ok() == LimitMessage(c.error).empty());
    }
    FUZZ_CHECK(PointsTextStartsRebuild(text) == (n > 5.0 && n < 50.0));

    // A grid width.
    std::string separator;
    switch (options & 3) {
    case 0: separator = "."; break;
    case 1: separator = ","; break;
    case 2: break;
    default: separator = text.substr(0, 1); break;
    }
    const double width = ParseWidth(text, separator);
    FUZZ_CHECK(width >= 0.0 && width <= kMaxColumnWidth);
    if (separator == ".")
        FUZZ_CHECK(width == ReferenceWidth(text));
    if (separator == "." || separator == ",")
        FUZZ_CHECK(ParseWidth(FormatWidth(width, separator), separator) == width);

    // A number written for people reads back as nearly the same value.
    if (text.size() >= 4) {
        float value;
        std::memcpy(&value, text.data(), sizeof value);
        if (std::isfinite(value)) {
            const std::string written = SingleText(value, ".");
            const double back = NumberAtStart(written);
            FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 6e-7);
            std::string comma = SingleText(value, ",");
            for (char& c : comma)
                if (c == ',')
                    c = '.';
            FUZZ_CHECK(comma == written);
        }
    }
}

std::vector<Bytes> NumberSeeds()
{
    std::vector<Bytes> seeds;
    for (const char* t : {"40", " 3.9", "-0.25e2x", "1.0D1", "+.5", "1e", "1e+", "  \t\r\n12abc", "1,5", "0.32",
                          "1E308", "1e309", "-1e-400", "00000000000000000000000000001", ".", "-", "e5", "2e-3",
                          "\x01\x02\x03\x04", "7"})
        seeds.push_back(FuzzWriter().Byte(static_cast<uint8_t>(seeds.size() & 3)).Rest(std::string_view(t)).Bytes());
    return seeds;
}

}  // namespace ventrolla::fuzz
