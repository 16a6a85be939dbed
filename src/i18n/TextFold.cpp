/*
 * Case-insensitive search over UTF-8 text. NextCodePoint decodes one code point at a time and
 * FoldCase maps it to lower case. FindNoCase compares needle and haystack fold by fold, starting a
 * fresh attempt at each code point of the haystack. LastCodePointStart walks the same decoding.
 */
#include "i18n/TextFold.h"

#include <vector>

namespace ventrolla {

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    // Latin-1: À..Þ except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c < 0x100 || c > 0x17F)
        return c;
    // Latin Extended-A: upper- and lower-case forms stand in pairs.
    if (c == 0x130)
        return U'i';  // capital I with dot above
    if (c == 0x178)
        return 0xFF;  // capital Y with diaeresis
    // In these runs the capital is the even member of each pair: 0x10C (Č) becomes 0x10D (č).
    if (c <= 0x137 || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    // In these runs the capital is the odd member: 0x139 becomes 0x13A. Code points between the
    // runs, such as 0x138, 0x149 and 0x17F, stay as they are.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    return c;
}

char32_t NextCodePoint(std::string_view text, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // For example, C3 A9 takes 0x03 from the lead, then (0x03 << 6) | 0x29 gives 0xE9. C0 and
        // C1 are not accepted as leads.
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    // A sequence cut short by the end of the text falls through as a stray lead byte.
    if (length != 0 && pos + length <= text.size()) {
        bool wellFormed = true;
        for (size_t i = 1; i < length && wellFormed; ++i) {
            const unsigned char next = byte(pos + i);
            wellFormed = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms below `minimum`, values past U+10FFFF and surrogates. A decoded
        // code point therefore never lies in D800..DFFF and cannot equal a stray byte's 0xDC00 +
        // byte.
        if (wellFormed && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            pos += length;
            return c;
        }
    }
    ++pos;
    return 0xDC00 + lead;
}

size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t* matchEnd)
{
    if (needle.empty()) {
        if (matchEnd)
            *matchEnd = 0;
        return 0;
    }
    std::vector<char32_t> folded;
    for (size_t i = 0; i < needle.size();)
        folded.push_back(FoldCase(NextCodePoint(needle, i)));

    for (size_t start = 0; start < haystack.size();) {
        size_t pos = start;
        const char32_t first = FoldCase(NextCodePoint(haystack, pos));
        const size_t next = pos;
        if (first == folded[0]) {
            size_t k = 1;
            while (k < folded.size() && pos < haystack.size() &&
                   FoldCase(NextCodePoint(haystack, pos)) == folded[k])
                ++k;
            if (k == folded.size()) {
                if (matchEnd)
                    *matchEnd = pos;
                return start;
            }
        }
        start = next;
    }
    return std::string_view::npos;
}

size_t LastCodePointStart(std::string_view text)
{
    size_t last = std::string_view::npos;
    for (size_t pos = 0; pos < text.size();) {
        last = pos;
        NextCodePoint(text, pos);
    }
    return last;
}

}  // namespace ventrolla
