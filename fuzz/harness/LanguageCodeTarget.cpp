// The language code read back from the settings at start-up (a stored value
// can hold anything): the two-letter check, the search for its file without
// regard to letter case, and the start-up's first translations.
//
// Input: the stored code, then the text to translate.

#include "FuzzInput.h"
#include "Harness.h"

#include "i18n/LanguageFile.h"
#include "i18n/Trans.h"
#include "support/Fixtures.h"

#include <filesystem>

namespace ventrolla::fuzz {

namespace {

// A folder of language files: two ordinary ones, one in another letter case,
// one that is a folder, and one that is empty.
const std::string& LanguageFolder()
{
    static const std::string folder = [] {
        const std::string f = ScratchFolder() + "/languages";
        std::filesystem::create_directories(f + "/Trans_QQ.txt");
        test::WriteBytes(f + "/Trans_EN.txt", Bytes{':', '>', 'K', 'o', 'n', 'e', 'c', '=', 'E', 'x', 'i', 't', ';'});
        test::WriteBytes(f + "/trans_sk.TXT", Bytes{':', '>', 'k', 'o', 'n', 'e', 'c', '=', 'K', 'o', 'n', 'i', 'e',
                                                    'c', ';'});
        test::WriteBytes(f + "/Trans_ZZ.txt", Bytes{});
        return f + "/";
    }();
    return folder;
}

}  // namespace

void RunLanguageCode(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const std::string code = in.Text();
    const std::string text = in.RestText();

    const std::string path = FindLanguageFile(LanguageFolder(), code);
    if (!IsLanguageCode(code))
        FUZZ_CHECK(path.empty());
    if (!path.empty()) {
        FUZZ_CHECK(path.rfind(LanguageFolder(), 0) == 0);
        FUZZ_CHECK(path.find('/', LanguageFolder().size()) == std::string::npos);
    }

    Trans t;
    t.ResourceFolder = LanguageFolder();
    t.SetLanguage(code);
    FUZZ_CHECK(t.Language() == code);
    const bool czech = code.empty() || code == "CZ";
    FUZZ_CHECK(t.BeginFormTranslation() == !czech);
    if (code.empty())
        FUZZ_CHECK(t.Language() == "CZ");
    const std::string shown = t.Localize(text);
    if (czech || path.empty()) {
        FUZZ_CHECK(t.LanguageFileText().empty());
        FUZZ_CHECK(shown == text);
    }
    FUZZ_CHECK(t.Localize("Konec") == "Konec" || t.Localize("Konec") == "Exit" || t.Localize("Konec") == "Koniec");
    FUZZ_CHECK(t.TranslateFormText(text) == t.Translate(t.LanguageFileText(), text));
}

std::vector<Bytes> LanguageCodeSeeds()
{
    std::vector<Bytes> seeds;
    for (const char* code : {"CZ", "EN", "SK", "sk", "", "QQ", "ZZ", "X", "ENG", "../EN", "E\xC3", "cz"})
        seeds.push_back(FuzzWriter().Text(code).Rest(std::string_view("Konec")).Bytes());
    return seeds;
}

}  // namespace ventrolla::fuzz
