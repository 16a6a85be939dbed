/*
 * Helpers that compare what a program asks its translator with what a language file holds. A
 * RequestedTexts object installs a text observer on a Trans for its lifetime, collects every text
 * passed to it, and restores the previous observer when destroyed. MissingTranslations keeps the
 * collected texts that NeedsTranslation accepts, that are not neutral, and that HasEntry cannot
 * find through the translator's own ReturnParameter lookup. BuiltLanguageText, ParseEntries and
 * ToWindows1250 read built language files, split them into entries and encode test-made ones.
 */
#include "I18nCompleteness.h"


#include <iconv.h>
#include <stdexcept>

namespace ventrolla::test {

bool NeedsTranslation(const std::string& text)
{
    // A text with "=" is rejected before the scan. Otherwise any ASCII letter or byte ≥ 0x80
    // counts, so "-" gives false and "Čas" gives true.
    if (text.find('=') != std::string::npos)
        return false;
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80)
            return true;
    return false;
}

bool HasEntry(const std::string& languageText, const std::string& text)
{
    const Trans lookup;
    // True only when the lookup of ":>" + text + "=" returns a non-empty string.
    return !lookup.ReturnParameter(languageText, ":>" + text + "=", "").empty();
}

std::set<std::string> MissingTranslations(const std::set<std::string>& requested,
                                          const std::string& languageText,
                                          const std::set<std::string>& neutral)
{
    std::set<std::string> missing;
    for (const std::string& text : requested)
        if (NeedsTranslation(text) && !neutral.count(text) && !HasEntry(languageText, text))
            missing.insert(text);
    return missing;
}

std::string BuiltLanguageFolder()
{
    return VENTROLLA_LANGUAGE_DIR;
}

std::string BuiltLanguageText(const std::string& code)
{
    Trans reader;
    reader.ResourceFolder = BuiltLanguageFolder();
    reader.SetLanguage(code);
    return reader.OpenFile();
}

std::vector<std::pair<std::string, std::string>> ParseEntries(const std::string& languageText)
{
    std::vector<std::pair<std::string, std::string>> entries;
    size_t pos = 0;
    // An entry runs from ":>" to "=" and then to ";" or the end of the text. For example,
    // ":>Čas=Time;" yields (Čas, Time), and scanning resumes at the ";".
    while ((pos = languageText.find(":>", pos)) != std::string::npos) {
        const size_t equals = languageText.find('=', pos + 2);
        if (equals == std::string::npos)
            break;
        size_t end = languageText.find(';', equals + 1);
        if (end == std::string::npos)
            end = languageText.size();
        entries.emplace_back(languageText.substr(pos + 2, equals - pos - 2),
                             languageText.substr(equals + 1, end - equals - 1));
        pos = end;
    }
    return entries;
}

std::vector<uint8_t> ToWindows1250(const std::string& utf8)
{
    iconv_t cd = iconv_open("WINDOWS-1250", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no windows-1250 converter");
    // Sized to the UTF-8 input, which suffices because windows-1250 takes one byte per character.
    std::vector<uint8_t> out(utf8.size());
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // Characters with no windows-1250 byte make iconv fail, and this throws.
    if (done == static_cast<size_t>(-1))
        throw std::runtime_error("not a windows-1250 text: " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

RequestedTexts::RequestedTexts(Trans& trans) : trans_(trans)
{
    // Keeps the replaced observer so the destructor can restore it.
    previous_ = trans_.SetTextObserver([this](const std::string& text) { texts_.insert(text); });
}

RequestedTexts::~RequestedTexts()
{
    trans_.SetTextObserver(std::move(previous_));
}

}  // namespace ventrolla::test
