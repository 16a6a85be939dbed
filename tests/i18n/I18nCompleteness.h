#pragma once
// Checking that the language files hold every text the program hands to the
// translator. A test runs the program's code under `RequestedTexts`, which
// records what the translator was asked, and compares the record with a
// language file through `MissingTranslations`. To cover a new window, build it
// (its start-up calls TranslateForm) or run the routine while a
// `RequestedTexts` is alive and check its texts the same way.

#include "i18n/Trans.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ventrolla::test {

// False for texts that need no entry: texts without a letter ("-", "/") and
// texts containing "=", which no entry can key (the lookup would take the part
// after their own "=").
bool NeedsTranslation(const std::string& text);

// True when the language text has an entry with a non-empty translation for
// the text (the lookup rule of the translator).
bool HasEntry(const std::string& languageText, const std::string& text);

// The texts of `requested` that need a translation and have no entry in
// `languageText`; texts listed in `neutral` are passed over as well.
std::set<std::string> MissingTranslations(const std::set<std::string>& requested,
                                          const std::string& languageText,
                                          const std::set<std::string>& neutral = {});

// The folder the build copies the language files into (beside the program).
std::string BuiltLanguageFolder();
// The decoded text of a built language file ("EN", "SK"); empty when missing.
std::string BuiltLanguageText(const std::string& code);

// The entries of a language text in file order: source text and translation.
std::vector<std::pair<std::string, std::string>> ParseEntries(const std::string& languageText);

// The windows-1250 bytes of a UTF-8 text, for language files made by tests.
std::vector<uint8_t> ToWindows1250(const std::string& utf8);

// Records every text handed to a translator while it lives.
class RequestedTexts {
public:
    explicit RequestedTexts(Trans& trans = Translator());
    ~RequestedTexts();
    RequestedTexts(const RequestedTexts&) = delete;
    RequestedTexts& operator=(const RequestedTexts&) = delete;
    const std::set<std::string>& texts() const { return texts_; }

private:
    Trans& trans_;
    TextObserver previous_;
    std::set<std::string> texts_;
};

// Every Czech text the program passes through TranslateForm or LocalizeText.
const std::vector<std::string>& KnownCzechTexts();

// Czech texts the program shows in Czech whatever the language; the language
// files must not translate them.
const std::vector<std::string>& AlwaysCzechTexts();

}  // namespace ventrolla::test
