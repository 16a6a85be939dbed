// The small pieces of the printed report: fixed-decimal numbers, HTML-safe
// text, the bitmap's relative reference and the windows-1250 page bytes.

#include "output/ReportEncoding.h"
#include "output/ReportFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ventrolla {
namespace {

TEST(ReportFormat, FixedDecimalsRoundHalfToEvenAndKeepTheDigits)
{
    const struct { double value; int decimals; const char* sep; const char* text; } cases[] = {
        {1.1f, 2, ".", "1.10"},
        {3100.0, 1, ".", "3100.0"},
        {85.3f, 1, ".", "85.3"},
        {12345.678f, 2, ",", "12345,68"},   // no grouping, the given separator
        {0.0, 2, ".", "0.00"},
        {0.05f, 1, ".", "0.1"},             // 0.0500000007… is above the half
        // Exact halves go to the even neighbour.
        {0.125, 2, ".", "0.12"},
        {0.375, 2, ".", "0.38"},
        {85.25, 1, ".", "85.2"},
        {85.75, 1, ".", "85.8"},
        {-2.25, 1, ".", "-2.2"},
        // At least one digit before the separator; a value rounding to zero has no sign.
        {0.04, 1, ".", "0.0"},
        {-0.04, 1, ".", "0.0"},
        {-0.06, 1, ".", "-0.1"},
        {0.005f, 2, ".", "0.00"},           // 0.004999999888… is below the half
        {7.0, 0, ".", "7"},
        {std::numeric_limits<double>::quiet_NaN(), 1, ".", "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedDecimals(c.value, c.decimals, c.sep), c.text) << c.value << " to " << c.decimals;
}

TEST(ReportFormat, FixedDecimalsOfHugeValues)
{
    EXPECT_EQ(FixedDecimals(1e20, 1, "."), "100000000000000000000.0");
    EXPECT_EQ(FixedDecimals(-3.0e10, 2, "."), "-30000000000.00");
}

TEST(ReportFormat, HtmlEscapeWritesTheMarkupCharactersAsReferences)
{
    EXPECT_EQ(HtmlEscape("3.9"), "3.9");
    EXPECT_EQ(HtmlEscape("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");  // already escaped text is shown as written
    EXPECT_EQ(HtmlEscape("Příliš žluťoučký"), "Příliš žluťoučký");
}

TEST(ReportFormat, FileNameOfPath)
{
    EXPECT_EQ(FileNameOfPath("/runs/run1.wav_report.bmp"), "run1.wav_report.bmp");
    EXPECT_EQ(FileNameOfPath("run1.wav"), "run1.wav");
    EXPECT_EQ(FileNameOfPath("/a\\b/c\\d.wav"), "c\\d.wav");  // a backslash is part of a name here
}

TEST(ReportFormat, UrlPathSegmentLeavesNothingThatAUrlOrAnAttributeReads)
{
    EXPECT_EQ(UrlPathSegment("run1.wav_report.bmp"), "run1.wav_report.bmp");
    EXPECT_EQ(UrlPathSegment("a b#c?d%e:f/g\\h"), "a%20b%23c%3Fd%25e%3Af%2Fg%5Ch");
    EXPECT_EQ(UrlPathSegment("'\"<>&"), "%27%22%3C%3E%26");
    EXPECT_EQ(UrlPathSegment("jízda.wav"), "j%C3%ADzda.wav");  // the name's own bytes
    EXPECT_EQ(UrlPathSegment("\xFF"), "%FF");
}

TEST(ReportEncoding, Windows1250WithReferencesForOtherCharacters)
{
    EXPECT_EQ(EncodeHtmlWindows1250("<b>Otáčky</b>"), "<b>Ot\xE1\xE8ky</b>");
    EXPECT_EQ(EncodeHtmlWindows1250("Maximální výkon Žž Ťť €"),
              "Maxim\xE1ln\xED v\xFDkon \x8E\x9E \x8D\x9D \x80");
    EXPECT_EQ(EncodeHtmlWindows1250("5600\xC2\xA0rpm"), "5600\xA0rpm");  // the no-break space of a translation
    EXPECT_EQ(EncodeHtmlWindows1250("日本 ü ñ"), "&#26085;&#26412; \xFC &#241;");
    EXPECT_EQ(EncodeHtmlWindows1250("\xF0\x9F\x9A\x97"), "&#128663;");
    // Bytes that are not UTF-8 still give a text.
    EXPECT_EQ(EncodeHtmlWindows1250("a\xFF" "b\xC3"), "a&#65533;b&#65533;");
    EXPECT_EQ(EncodeHtmlWindows1250("\xC0\xAF"), "&#65533;&#65533;");  // an overlong "/"
}

}  // namespace
}  // namespace ventrolla
