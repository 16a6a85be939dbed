#include "i18n/Windows1250.h"

#include <cerrno>
#include <iconv.h>
#include <string_view>

namespace ventrolla {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string DecodeWindows1250(const std::vector<uint8_t>& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};  // no converter on this system: the text counts as unreadable

    // Every character of the code page takes at most three bytes in UTF-8.
    std::string out(bytes.size() * 3, '\0');
    char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data()));
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;  // cannot happen with room for three bytes a character
        // An unassigned byte: show it as the replacement character.
        for (char c : std::string_view(kReplacement)) {
            *dst++ = c;
            --outLeft;
        }
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace ventrolla
