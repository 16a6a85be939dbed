/*
 * Translates the program's texts through a language file. Localize and TranslateFormText look up
 * ":>text=" in the file's text, which is read once and cached until the language changes. When no
 * entry is found they give back the text itself. Czech, or no language set, means no translation.
 * Each non-empty looked-up text is first reported to the observer, if one is set.
 */
#include "i18n/Trans.h"

#include "i18n/LanguageFile.h"
#include "i18n/ProgramFolder.h"
#include "i18n/TextFold.h"
#include "i18n/Windows1250.h"
#include "measurement/FileIo.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ventrolla {

namespace {

// ReadFile returns this for a missing file, so a missing file can be told from an unreadable one,
// which gives "".
constexpr std::string_view kNoFileMarker = "ERROR";

std::string TrimSpaces(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool IsCzech(const std::string& language)
{
    return language.empty() || language == "CZ";
}

}  // namespace

Trans::Trans() : ResourceFolder(DataFolder()) {}

void Trans::SetLanguage(std::string code)
{
    if (code == language_)
        return;
    language_ = std::move(code);
    // Clearing the cache makes the next LoadLanguageText read the new language's file.
    languageFileText_.clear();
}

std::string Trans::LeftPart(std::string_view WholeString, std::string_view FindString)
{
    const size_t pos = FindNoCase(WholeString, FindString);
    if (pos == std::string_view::npos)
        return std::string(WholeString);
    return std::string(WholeString.substr(0, pos));
}

std::string Trans::RightPart(std::string_view WholeString, std::string_view FindString)
{
    size_t after = 0;
    const size_t pos = FindNoCase(WholeString, FindString, &after);
    // A match at the last code point leaves nothing after it: "ab=" searched for "=" gives "".
    if (pos == std::string_view::npos || pos == LastCodePointStart(WholeString))
        return {};
    return after >= WholeString.size() ? std::string() : std::string(WholeString.substr(after));
}

std::string Trans::ReturnParameter(std::string_view VariableList, std::string_view VariableName,
                                   std::string_view FieldDelimiter) const
{
    const std::string_view terminator = FieldDelimiter.empty() ? std::string_view(Terminator) : FieldDelimiter;
    const size_t pos = FindNoCase(VariableList, VariableName);
    if (pos == std::string_view::npos)
        return {};
    // Takes everything after the first "=" from the name's match onward; the value then runs to
    // the terminator and loses its outer spaces.
    const std::string value = RightPart(VariableList.substr(pos), "=");
    return TrimSpaces(LeftPart(value, terminator));
}

std::string Trans::Translate(std::string_view LD, std::string_view CaptionText) const
{
    if (CaptionText.empty())
        return {};
    std::string key = ":>";
    key.append(CaptionText);
    key += '=';
    std::string value = ReturnParameter(LD, key, {});
    // An empty translation, or a missing one, leaves the caption as it was.
    return value.empty() ? std::string(CaptionText) : value;
}

std::string Trans::ReadFile(const std::string& filename) const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(filename, ec);
    if (!fs::exists(status))
        return std::string(kNoFileMarker);
    // Only a plain file of a language file's size is read: a folder, a device
    // or a pipe of that name, or a huge file, count as unreadable.
    if (!fs::is_regular_file(status))
        return {};
    const uintmax_t size = fs::file_size(filename, ec);
    if (ec || size > kMaxLanguageFileBytes)
        return {};

    std::vector<uint8_t> bytes;
    Message error;
    // Reading up to one byte past the maximum lets a file that grew after its size was checked be
    // seen and refused.
    if (!ReadFileBytes(filename, bytes, error, kMaxLanguageFileBytes + 1) || bytes.size() > kMaxLanguageFileBytes)
        return {};
    return DecodeWindows1250(bytes);
}

std::string Trans::OpenFile() const
{
    const std::string path = FindLanguageFile(ResourceFolder, language_);
    if (path.empty())
        return {};
    std::string text = ReadFile(path);
    return text == kNoFileMarker ? std::string() : text;
}

void Trans::LoadLanguageText()
{
    // An empty cache is retried on every call, so a missing or empty file is looked for again each
    // time.
    if (languageFileText_.empty())
        languageFileText_ = OpenFile();
}

std::string Trans::Localize(std::string_view text)
{
    Notify(text);
    if (IsCzech(language_))
        return std::string(text);
    LoadLanguageText();
    return Translate(languageFileText_, text);
}

bool Trans::BeginFormTranslation()
{
    if (language_.empty())
        SetLanguage("CZ");
    if (language_ == "CZ")
        return false;
    LoadLanguageText();
    return true;
}

// Uses the cache as BeginFormTranslation left it and loads nothing itself; unless the cache is
// loaded, each text comes back unchanged.
std::string Trans::TranslateFormText(std::string_view text)
{
    Notify(text);
    return Translate(languageFileText_, text);
}

TextObserver Trans::SetTextObserver(TextObserver observer)
{
    // Returns the previous observer so the caller can put it back later.
    std::swap(observer, observer_);
    return observer;
}

void Trans::Notify(std::string_view text) const
{
    if (observer_ && !text.empty())
        observer_(std::string(text));
}

Trans& Translator()
{
    static Trans translator;
    return translator;
}

std::string LocalizeText(std::string_view text)
{
    return Translator().Localize(text);
}

}  // namespace ventrolla
