#pragma once
// Conversion of the language files' windows-1250 text into the program's UTF-8.

#include <cstdint>
#include <string>
#include <vector>

namespace ventrolla {

// Decodes single-byte windows-1250 text into UTF-8, one character per byte. The
// five byte values the code page leaves unassigned become U+FFFD, so any bytes
// at all give a text. Without a windows-1250 converter on the system the
// result is empty.
std::string DecodeWindows1250(const std::vector<uint8_t>& bytes);

}  // namespace ventrolla
