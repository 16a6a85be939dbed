#include "output/ReportEncoding.h"

#include "i18n/Windows1250.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ventrolla {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code page's upper half, code point to byte, read from the system's
// converter (the same one that reads the language files). Without a
// converter the map is empty and every non-ASCII character becomes a
// character reference.
const std::unordered_map<char32_t, uint8_t>& UpperHalf()
{
    static const std::unordered_map<char32_t, uint8_t> map = [] {
        std::unordered_map<char32_t, uint8_t> m;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string utf8 = DecodeWindows1250({static_cast<uint8_t>(b)});
            // One character of two or three bytes; U+FFFD marks an unassigned byte.
            char32_t cp = 0;
            const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
            if (utf8.size() == 2)
                cp = static_cast<char32_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
            else if (utf8.size() == 3)
                cp = static_cast<char32_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
            if (cp >= 0x80 && cp != kReplacement)
                m.emplace(cp, static_cast<uint8_t>(b));
        }
        return m;
    }();
    return map;
}

// The next character of a UTF-8 text; advances `pos`. An invalid sequence
// gives U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view text, size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

}  // namespace

std::string EncodeHtmlWindows1250(std::string_view utf8)
{
    const auto& upper = UpperHalf();
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const auto found = upper.find(cp); found != upper.end()) {
            out += static_cast<char>(found->second);
        } else {
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
        }
    }
    return out;
}

}  // namespace ventrolla
