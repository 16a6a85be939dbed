/*
 * Finds and escapes control characters in UTF-8 text. ControlAt tells, at one byte position,
 * whether a C0 control, DEL or a two-byte C1 character starts there, and gives its length. Both
 * public functions walk the text through ControlAt. Escaping writes each such character in a
 * visible form and copies every other byte unchanged.
 */
#include "measurement/VisibleText.h"

#include <cstdio>

namespace ventrolla {

namespace {

// The length of the control character at `text[i]`, 0 when there is none.
size_t ControlAt(std::string_view text, size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f)
        return 1;
    // U+0080 .. U+009F in UTF-8: C2 80 .. C2 9F.
    if (c == 0xc2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9f)
            return 2;
    }
    return 0;
}

}  // namespace

bool HasControlCharacters(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (ControlAt(text, i))
            return true;
    return false;
}

std::string EscapeControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = ControlAt(text, i);
        if (length == 0) {
            out += text[i];
            continue;
        }
        char code[8];
        if (length == 2) {
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(text[i + 1])));
            ++i;
        } else if (text[i] == '\t') {
            std::snprintf(code, sizeof code, "\\t");
        } else if (text[i] == '\n') {
            std::snprintf(code, sizeof code, "\\n");
        } else if (text[i] == '\r') {
            std::snprintf(code, sizeof code, "\\r");
        } else {
            // Any other C0 byte or DEL is written in hex: 0x1b gives \x1b and 0x7f gives \x7f.
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
        }
        out += code;
    }
    return out;
}

}  // namespace ventrolla
