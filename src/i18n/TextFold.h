#pragma once
// Comparing texts without regard to letter case. The program keeps its texts in
// UTF-8; a comparison decodes them into code points and folds each to its
// lower-case form. The fold covers the Latin letters of the program's code page
// (ASCII, Latin-1 and Latin Extended-A, which hold every letter of
// windows-1250), so "Č" equals "č" and "Ů" equals "ů"; other characters are
// compared as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace ventrolla {

// The lower-case form of one code point (the code point itself when it has none).
char32_t FoldCase(char32_t c);

// Decodes the code point that starts at `pos` and moves `pos` past it. A byte
// that does not start a well-formed UTF-8 sequence is taken alone, as a code
// point of its own (0xDC00 + byte) that equals only the same stray byte.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// The byte position of the first occurrence of `needle` in `haystack`,
// comparing without regard to letter case, or npos. An empty needle is found
// at position 0. `matchEnd`, when given, receives the byte position just after
// the occurrence (the folded forms may differ in length from the needle).
size_t FindNoCase(std::string_view haystack, std::string_view needle, size_t* matchEnd = nullptr);

// The byte position at which the last code point of `text` starts (npos for an empty text).
size_t LastCodePointStart(std::string_view text);

}  // namespace ventrolla
