#include "i18n/TextFold.h"
#include "i18n/Windows1250.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <string>
#include <vector>

namespace ventrolla {
namespace {

// Every letter of the code page must fold like the C library's wide-character
// lower-casing in a UTF-8 locale.
TEST(TextFold, FoldsEveryWindows1250LetterLikeTheCLibrary)
{
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no C.UTF-8 locale on this system";

    std::vector<uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<uint8_t>(b));
    const std::string text = DecodeWindows1250(all);
    ASSERT_FALSE(text.empty());

    int letters = 0;
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        const auto expected = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
        EXPECT_EQ(FoldCase(c), expected) << "U+" << std::hex << static_cast<uint32_t>(c);
        // Upper and lower form of a letter pair fold alike.
        const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
        if (static_cast<char32_t>(towlower_l(static_cast<wint_t>(upper), utf8)) == c) {
            EXPECT_EQ(FoldCase(upper), FoldCase(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
        }
        letters += (expected != c);
    }
    EXPECT_GT(letters, 26 + 20);  // the Czech, Slovak and other Latin-2 capitals are there
    freelocale(utf8);
}

TEST(TextFold, FindsWithoutRegardToCase)
{
    struct Case {
        std::string haystack, needle;
        size_t expected;
    };
    const std::vector<Case> cases = {
        {":>KONEC=Exit;", ":>konec=", 0},
        {"x:>TISK VÝSLEDKŮ=P;", ":>tisk výsledků=", 1},
        {"ŽLUŤOUČKÝ KŮŇ", "žluťoučký kůň", 0},
        {"ĽAĽO ĹÔŔ ÄÉ", "ľaľo ĺôŕ äé", 0},
        {"abc", "", 0},
        {"", "a", std::string::npos},
        {"ab", "abc", std::string::npos},
        {"aab", "ab", 1},
        {"čč", "Čx", std::string::npos},
        // Stray bytes match only themselves and never break a letter apart.
        {"\xC4 \xC4\x8C", "č", 2},
        {"a\xFF" "b", "\xFF" "B", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.haystack, c.needle), c.expected) << c.haystack << " / " << c.needle;
}

TEST(TextFold, DecodesMalformedUtf8ByteByByte)
{
    // Overlong, truncated, surrogate and out-of-range sequences.
    for (const std::string bad : {"\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        size_t pos = 0;
        const char32_t c = NextCodePoint(bad, pos);
        EXPECT_EQ(pos, 1u) << bad.size();
        EXPECT_EQ(c, 0xDC00u + static_cast<unsigned char>(bad[0]));
    }
    const std::string euro = "\xE2\x82\xAC";
    size_t pos = 0;
    EXPECT_EQ(NextCodePoint(euro, pos), U'\u20AC');
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(LastCodePointStart("ač"), 1u);
    EXPECT_EQ(LastCodePointStart(""), std::string::npos);
}

TEST(Windows1250, DecodesOneCharacterPerByte)
{
    // "Čas" "ž" "ů" "ľ" in windows-1250, then the unassigned byte 0x81.
    const std::vector<uint8_t> bytes = {0xC8, 'a', 's', ' ', 0x9E, 0xF9, 0xBE, 0x81, 0x00, 'x'};
    const std::string text = DecodeWindows1250(bytes);
    EXPECT_EQ(text, std::string("Čas žůľ\xEF\xBF\xBD") + std::string(1, '\0') + "x");
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count)
        NextCodePoint(text, pos);
    EXPECT_EQ(count, bytes.size());
}

}  // namespace
}  // namespace ventrolla
