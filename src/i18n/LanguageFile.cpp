/*
 * Finds a language's text file in a folder. For a two-letter code, the exact name "Trans_" + code
 * + ".txt" is tried first. Failing that, the folder is scanned for a name equal to it apart from
 * ASCII letter case.
 */
#include "i18n/LanguageFile.h"

#include <filesystem>
#include <system_error>

namespace ventrolla {

namespace {

char AsciiLower(char c)
{
    // Only A to Z change; every other byte passes as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

}  // namespace

bool IsLanguageCode(std::string_view code)
{
    if (code.size() != 2)
        return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string FindLanguageFile(const std::string& folder, std::string_view code)
{
    if (!IsLanguageCode(code))
        return {};
    const std::string wanted = "Trans_" + std::string(code) + ".txt";
    // An empty folder means the current folder.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);

    std::error_code ec;
    if (std::filesystem::exists(dir / wanted, ec))
        return (dir / wanted).string();

    // Otherwise any spelling of the name; the first in name order when there are several.
    std::string found;
    std::filesystem::directory_iterator it(dir, ec);
    // An error opening the folder or stepping through it ends the scan, keeping any match found so
    // far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Of several matches, the smallest name in byte order wins. With code EN and no
        // Trans_EN.txt, "TRANS_EN.txt" beats "trans_en.txt" whatever order the folder lists them
        // in.
        if (EqualsAsciiNoCase(name, wanted) && (found.empty() || name < found))
            found = name;
    }
    return found.empty() ? std::string() : (dir / found).string();
}

}  // namespace ventrolla
