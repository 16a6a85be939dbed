#pragma once
// The report page's code page: windows-1250, as its META line declares.

#include <string>
#include <string_view>

namespace ventrolla {

// The windows-1250 bytes of a UTF-8 HTML text. A character the code page does
// not have is written as an HTML character reference ("&#26085;"), so the page
// shows it all the same; a byte that is not valid UTF-8 counts as U+FFFD.
std::string EncodeHtmlWindows1250(std::string_view utf8);

}  // namespace ventrolla
