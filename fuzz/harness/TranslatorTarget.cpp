// The translator's lookups over a language file: the windows-1250 decoding,
// Translate / ReturnParameter / LeftPart / RightPart over the text (searching
// without regard to letter case, any bytes at all), and the same lookups made
// through a language file on disk.
//
// Input: options, the text to translate, a search text, a terminator, then
// the language file's bytes.
//   bit 0  read the file through the translator (written as Trans_XX.txt)
//   bit 1  use the given terminator instead of ";"

#include "FuzzInput.h"
#include "Harness.h"

#include "i18n/TextFold.h"
#include "i18n/Trans.h"
#include "i18n/Windows1250.h"
#include "support/Fixtures.h"

namespace ventrolla::fuzz {

namespace {

// Texts the program hands to the translator, as keys that real files hold.
constexpr std::string_view kKnownTexts[] = {
    "Konec", "Tisk", "Tisk výsledků", "Otevři soubor", "[ Analyzuji... ]", "Čas", "Otáčky",
    "Hranice špičky musí být mezi 1-128", "version = 2.1.14",
};

// Whether every byte of the text belongs to a well-formed UTF-8 sequence (a
// stray byte decodes as 0xDC80..0xDCFF, which no well-formed sequence gives).
bool IsUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (c >= 0xDC80 && c <= 0xDCFF)
            return false;
    }
    return true;
}

bool IsPart(std::string_view whole, std::string_view part)
{
    return whole.find(part) != std::string_view::npos;
}

void CheckLookups(const Trans& t, std::string_view text, std::string_view key, std::string_view search)
{
    const std::string translated = t.Translate(text, key);
    FUZZ_CHECK(key.empty() ? translated.empty() : (translated == key || IsPart(text, translated)));
    if (!translated.empty() && translated != key)
        FUZZ_CHECK(translated.front() != ' ' && translated.back() != ' ');

    const std::string left = Trans::LeftPart(text, search);
    const std::string right = Trans::RightPart(text, search);
    FUZZ_CHECK(text.substr(0, left.size()) == left);
    FUZZ_CHECK(right.size() <= text.size() && text.substr(text.size() - right.size()) == right);
    size_t end = 0;
    const size_t at = FindNoCase(text, search, &end);
    if (at == std::string_view::npos) {
        FUZZ_CHECK(left == text && right.empty());
    } else {
        FUZZ_CHECK(at <= end && end <= text.size());
        FUZZ_CHECK(left.size() == at);
        FUZZ_CHECK(search.empty() || end > at);
    }
    const std::string value = t.ReturnParameter(text, search, {});
    FUZZ_CHECK(value.empty() || IsPart(text, value));

    // A text with an entry of its own in front is found, and its translation
    // taken up to the terminator.
    if (!key.empty() && key.find('=') == std::string_view::npos && !t.Terminator.empty()) {
        const std::string value = "Zkouška";
        const std::string withEntry = ":>" + std::string(key) + "=" + value + t.Terminator + std::string(text);
        // (Unless the terminator, compared without regard to case, already
        // occurs within the translation, or is no UTF-8 text: its last stray
        // byte may then join the bytes that follow into one character.)
        if (IsUtf8(t.Terminator) && FindNoCase(value + t.Terminator, t.Terminator) == value.size())
            FUZZ_CHECK(t.Translate(withEntry, key) == value);
    }
}

}  // namespace

void RunTranslator(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    const std::string key = in.Text();
    const std::string search = in.Text();
    const std::string terminator = in.Text();
    const Bytes file = in.Rest();

    Trans t;
    t.ResourceFolder = ScratchFolder() + "/";
    if (options & 2)
        t.Terminator = terminator;

    const std::string text = DecodeWindows1250(file);
    FUZZ_CHECK(text.size() >= file.size() && text.size() <= file.size() * 3);
    // The raw bytes (not valid UTF-8) and the decoded text.
    const std::string raw(file.begin(), file.end());
    for (const std::string* lt : {&raw, &text}) {
        CheckLookups(t, *lt, key, search);
        for (std::string_view known : kKnownTexts)
            CheckLookups(t, *lt, known, search);
    }
    FUZZ_CHECK(text.empty() == (LastCodePointStart(text) == std::string_view::npos));

    if (options & 1) {
        test::WriteBytes(ScratchFolder() + "/Trans_XX.txt", file);
        t.SetLanguage("XX");
        const std::string shown = t.Localize(key);
        const std::string expected = (text == "ERROR") ? std::string(key) : t.Translate(text, key);
        FUZZ_CHECK(shown == expected || (text == "ERROR" && shown == key));
        FUZZ_CHECK(t.LanguageFileText() == (text == "ERROR" ? std::string() : text));
        FUZZ_CHECK(t.BeginFormTranslation());
        FUZZ_CHECK(t.TranslateFormText(key) == t.Translate(t.LanguageFileText(), key));
    }
}

std::vector<Bytes> TranslatorSeeds()
{
    std::vector<Bytes> seeds;
    auto seed = [&](uint8_t options, const char* key, const char* search, const char* terminator,
                    std::string_view file) {
        seeds.push_back(FuzzWriter().Byte(options).Text(key).Text(search).Text(terminator).Rest(file).Bytes());
    };
    // windows-1250 bytes: "Konec" and "Tisk výsledků".
    seed(1, "Konec", "=", "", ":>KONEC=Exit;\r\n:>Tisk=Print;\r\n:>Tisk v\xFDsledk\xF9=Print results;\r\n");
    seed(1, "Tisk výsledků", ":>tisk", "", ":>Tisk=Print;\r\n:>TISK V\xDDSLEDK\xD9= Print results ;");
    seed(3, "version = 2.1.14", "version", "|", ":>version = 2.1.14=verze = 2.1.14|:>Čas=Time");
    seed(1, "Čas", "\xC8", ";", ":>\xC8" "as=Time;:>Ot\xE1\xE8ky=Speed");
    seed(0, "a", "", ";", "ERROR");
    seed(1, "x", "x", "", "ERROR");
    seed(1, "Konec", "\xC3", "", std::string_view("\x81\x83\x88\x90\x98 :>Konec=   ;\xFF\xC3\xA9", 18));
    return seeds;
}

}  // namespace ventrolla::fuzz
