#pragma once
// Names the user typed, as they may be shown: a name that holds control
// characters (ESC, BEL, a tab, a new line; the C1 block too) would drive a
// terminal, break a tab-separated row or make an SVG file invalid XML.

#include <string>
#include <string_view>

namespace ventrolla {

// True when `text` (UTF-8) holds a C0 control character, DEL or a C1 one.
bool HasControlCharacters(std::string_view text);

// `text` with each control character written out as \t, \n, \r or \xHH
// (C1 ones as \u00HH); everything else unchanged.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace ventrolla
