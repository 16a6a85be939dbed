// The printed report's page: its exact text, its numbers and texts, its
// translation, its safety against any file name, and the written file.

#include "i18n/Trans.h"
#include "output/ReportPage.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ventrolla {
namespace {

using test::TempDir;

// A state as a normal fit leaves it: 101 fitted samples, 99 results.
MeasurementState NormalFit(const std::string& path = "/runs/run1.wav")
{
    // Sample i is at 0.5 + 0.05·i s and 2000 + 40.25·i rpm, so sample 2 is 0.60 s at 2080.5 rpm,
    // the first row of each page; result k belongs to sample k + 2.
    MeasurementState s;
    s.recordingPath = path;
    s.fittedLast = 100;
    for (int i = 0; i <= 100; ++i) {
        s.fittedTime.push_back(0.5f + 0.05f * static_cast<float>(i));
        s.fittedRpm.push_back(2000.0f + 40.25f * static_cast<float>(i));
    }
    for (int k = 0; k < 99; ++k) {
        s.powerValues.push_back(10.0f + 0.75f * static_cast<float>(k));
        s.torqueValues.push_back(150.0f - 0.25f * static_cast<float>(k));
    }
    // The maxima are set directly, apart from the arrays, and the page prints them as given.
    s.maxPower = 85;
    s.maxPowerRpm = 5600;
    s.maxTorque = 152;
    s.maxTorqueRpm = 3900;
    return s;
}

ReportInputs Inputs()
{
    ReportInputs in;
    in.version = "2.1.14";
    in.unitText = "kW";
    in.printDate = "20.05.2024";
    in.decimalSeparator = ".";
    in.creditLine = "Ventrolla - Helvorant 2008 - www.helvorant.example";
    return in;
}

int Count(const std::string& text, const std::string& piece)
{
    // Counts matches that do not overlap, each search starting just past the previous match.
    int n = 0;
    for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + piece.size()))
        ++n;
    return n;
}

// The names of the page's tags in order ("td", "/td", "img", ...).
std::vector<std::string> TagNames(const std::string& page)
{
    // '!' counts as a name character so the DOCTYPE declaration is listed too.
    static const std::string nameChars = "!ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> names;
    for (size_t open = page.find('<'); open != std::string::npos; open = page.find('<', open + 1)) {
        // For a closing tag the name starts after the slash, yet the stored name keeps it, giving
        // "/td".
        const size_t nameStart = open + 1 < page.size() && page[open + 1] == '/' ? open + 2 : open + 1;
        const size_t nameEnd = page.find_first_not_of(nameChars, nameStart);
        // A '<' not followed by a name is skipped, not listed.
        if (nameEnd == nameStart || nameEnd == std::string::npos) continue;
        const size_t close = page.find('>', nameEnd);
        if (close == std::string::npos) break;
        names.push_back(page.substr(open + 1, nameEnd - open - 1));
        // The search resumes after this tag's '>', so nothing inside a tag is read as another tag.
        open = close;
    }
    return names;
}

class ReportPageTest : public ::testing::Test {
protected:
    // Translator() is shared by all tests, so Czech is set back after each, the English test
    // included.
    void TearDown() override { Translator().SetLanguage("CZ"); }
};

TEST_F(ReportPageTest, WholePageForTwoRows)
{
    // A backslash path shows as typed in the Soubor line; as a backslash does not split names, the
    // whole path becomes the bitmap's name, with %3A and %5C.
    MeasurementState s = NormalFit("C:\\runs\\run1.wav");
    // Rows go every fifth sample from 2, so fittedLast 7 leaves rows for samples 2 and 7.
    s.fittedLast = 7;  // rows for samples 2 and 7
    // Sample 7's row: 0.85 s, 2281.75 rpm printed 2281.8, and result 5 gives 13.75 as 13.8 and
    // 148.75 as 148.8.
    const std::string expected =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD><META http-equiv=Content-Type "
        "content=\"text/html; charset=windows-1250\"></HEAD><BODY>"
        "<font face=tahoma size=2><fieldset><legend>[ <b>Ventrolla 2.1.14</b> - výsledky testu ]</legend>"
        "<center>Soubor: C:\\runs\\run1.wav</center><br>"
        "<table width=100%><tr><td width=100%>"
        "<table>"
        "<tr><td>Maximální výkon :</td><td align=right>85kW</td><td>při</td><td align=right>5600 otáčkách</td></tr>"
        "<tr><td>Maximální moment :</td><td align=right>152Nm</td><td>při</td><td align=right>3900 otáčkách</td></tr>"
        "</table>"
        "<table>"
        "<tr><td>Stálý převod:</td><td>3.9</td></tr>"
        "<tr><td>Převod stupně:</td><td>3.8</td></tr>"
        "<tr><td>Rozměr kola:</td><td>13x165/70</td></tr>"
        "<tr><td>Váha vozu v kg:</td><td>1000</td></tr>"
        "<tr><td><br>Vytištěno:</td><td><br>20.05.2024</td></tr>"
        "</table>"
        "</td><td><img src='C%3A%5Cruns%5Crun1.wav_report.bmp' border=1></td></tr>"
        "<tr><td colspan=2><fieldset><legend>[ Výstup hodnot ]</legend>"
        "<table width=100% border=0><tr><th>Čas</th><th>Otáčky</th><th>Výkon</th><th>Moment</th></tr>"
        "<tr><td align=center>0.60</td><td align=center>2080.5</td><td align=center>10.0</td>"
        "<td align=center>150.0</td></tr>"
        "<tr><td align=center>0.85</td><td align=center>2281.8</td><td align=center>13.8</td>"
        "<td align=center>148.8</td></tr>"
        "</table></td></tr>"
        "</table><center>Ventrolla - Helvorant 2008 - www.helvorant.example</center></fieldset></font></BODY></HTML>";
    EXPECT_EQ(ReportPageText(s, Inputs()), expected);
}

TEST_F(ReportPageTest, MaximaCarryTheirUnitsWithoutABlank)
{
    // The unit follows the power maximum without a blank; torque stays Nm for each unit.
    for (const char* unit : {"kW", "HP", "PS"}) {
        ReportInputs in = Inputs();
        in.unitText = unit;
        const std::string page = ReportPageText(NormalFit(), in);
        EXPECT_NE(page.find("<td align=right>85" + std::string(unit) + "</td>"), std::string::npos) << unit;
        EXPECT_NE(page.find("<td align=right>152Nm</td>"), std::string::npos);
        EXPECT_NE(page.find("<td align=right>5600 otáčkách</td>"), std::string::npos);
    }
}

TEST_F(ReportPageTest, VehicleTextsExactlyAsTyped)
{
    ReportInputs in = Inputs();
    // Typed texts are neither trimmed nor reformatted: the leading blank and comma stay, and an
    // empty r3 leaves the wheel size ending in "/".
    in.vehicle.txtprev1 = " 3,90";
    in.vehicle.txtprev2 = "3.8 (pátý)";
    in.vehicle.r1 = "15";
    in.vehicle.r2 = "195";
    in.vehicle.r3 = "";
    in.vehicle.tvaha = "1150 kg";
    const std::string page = ReportPageText(NormalFit(), in);
    EXPECT_NE(page.find("<td>Stálý převod:</td><td> 3,90</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Převod stupně:</td><td>3.8 (pátý)</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Rozměr kola:</td><td>15x195/</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Váha vozu v kg:</td><td>1150 kg</td>"), std::string::npos);
}

TEST_F(ReportPageTest, TwentyRowsOfValuesForANormalFit)
{
    MeasurementState s = NormalFit();
    // Values that sit exactly on a half, and one that must keep its trailing zeros.
    s.fittedTime[7] = 1.125f;      // -> 1.12
    s.fittedRpm[7] = 3100.25f;     // -> 3100.2
    s.powerValues[5] = 85.35f;     // 85.34999… -> 85.3
    s.torqueValues[5] = 120.75f;   // -> 120.8
    // Sample 12 is the third row, and its values keep their trailing zeros.
    s.fittedTime[12] = 1.1f;       // -> 1.10
    s.fittedRpm[12] = 3100.0f;     // -> 3100.0
    ReportInputs in = Inputs();
    const std::string page = ReportPageText(s, in);
    // Samples 2, 7, …, 97 make twenty rows. The last: 0.5 + 0.05·97 = 5.35 s, 5904.25 rpm printed
    // 5904.2, result 95 gives 81.25 as 81.2 and 126.25 as 126.2.
    EXPECT_EQ(Count(page, "<tr><td align=center>"), 20);
    EXPECT_NE(page.find("<tr><td align=center>1.12</td><td align=center>3100.2</td><td align=center>85.3</td>"
                        "<td align=center>120.8</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td align=center>1.10</td><td align=center>3100.0</td>"), std::string::npos);
    // The last row is sample 97 with the results of sample 97 (index 95).
    EXPECT_NE(page.find("<tr><td align=center>5.35</td><td align=center>5904.2</td><td align=center>81.2</td>"
                        "<td align=center>126.2</td></tr></table>"),
              std::string::npos);

    // Only the separator changes; the same rows now print with a comma.
    in.decimalSeparator = ",";
    const std::string comma = ReportPageText(s, in);
    EXPECT_NE(comma.find("<td align=center>1,12</td><td align=center>3100,2</td>"), std::string::npos);
}

// The physical model's table names the units in its heads and gives each
// value its band (95 %); the classic table stays as it was.
TEST_F(ReportPageTest, ThePhysicalTableHasUnitsAndTheBand)
{
    MeasurementState s = NormalFit();
    s.fittedLast = 7;
    s.physicalModel = true;
    s.correctionName = "EHS 80/1269";
    s.correctionFactor = 1.0;
    // Power bands are −0.5 and +0.75, torque −2 and +2.5, so sample 2 shows 9.5 – 10.8 (10.75 to
    // even) and 148.0 – 152.5.
    for (size_t k = 0; k < s.powerValues.size(); ++k) {
        s.powerLow.push_back(s.powerValues[k] - 0.5f);
        s.powerHigh.push_back(s.powerValues[k] + 0.75f);
        s.torqueLow.push_back(s.torqueValues[k] - 2.0f);
        s.torqueHigh.push_back(s.torqueValues[k] + 2.5f);
    }
    ReportInputs in = Inputs();
    in.unitText = "HP";
    const std::string page = ReportPageText(s, in);
    EXPECT_NE(page.find("<tr><th>Čas [s]</th><th>Otáčky [ot/min]</th><th>Výkon [HP]</th><th>Výkon 95 % [HP]</th>"
                        "<th>Moment [Nm]</th><th>Moment 95 % [Nm]</th></tr>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<tr><td align=center>0.60</td><td align=center>2080.5</td><td align=center>10.0</td>"
                        "<td align=center>9.5 &ndash; 10.8</td><td align=center>150.0</td>"
                        "<td align=center>148.0 &ndash; 152.5</td></tr>"),
              std::string::npos)
        << page;
    // Without a band the cells stay empty; the classic page is untouched.
    s.powerLow.clear();
    // With no power low values the band cell stays empty while the value is still printed.
    EXPECT_NE(ReportPageText(s, in).find("<td align=center>10.0</td><td align=center></td>"), std::string::npos);
    s.physicalModel = false;
    EXPECT_NE(ReportPageText(s, in).find("<tr><th>Čas</th><th>Otáčky</th><th>Výkon</th><th>Moment</th></tr>"),
              std::string::npos);
}

TEST_F(ReportPageTest, RowsOnlyWhereResultsExist)
{
    MeasurementState s = NormalFit();
    // Thirty results cover samples 2 to 31, so the rows stop at 27.
    s.powerValues.resize(30);  // a calculation that stopped early: samples 2..31 have results
    EXPECT_EQ(Count(ReportPageText(s, Inputs()), "<tr><td align=center>"), 6);  // 2, 7, …, 27

    MeasurementState empty;
    empty.recordingPath = "/runs/x.wav";
    // No results at all: the head row is printed and the table closes at once.
    const std::string page = ReportPageText(empty, Inputs());
    EXPECT_EQ(Count(page, "<tr><td align=center>"), 0);
    EXPECT_NE(page.find("<th>Moment</th></tr></table></td></tr></table>"), std::string::npos);
}

TEST_F(ReportPageTest, EnglishCaptionsFromTheLanguageFile)
{
    // Set before SetLanguage, so the EN file is read from this folder.
    Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
    Translator().SetLanguage("EN");
    const std::string page = ReportPageText(NormalFit(), Inputs());
    for (const char* piece : {
             "<b>Ventrolla 2.1.14</b> - test results ]</legend>",
             "<center>File:\u00A0/runs/run1.wav</center>",
             "<tr><td>Maximum power :</td><td align=right>85kW</td><td>at</td><td align=right>5600\u00A0rpm</td></tr>",
             "<tr><td>Maximum torque :</td><td align=right>152Nm</td><td>at</td><td align=right>3900\u00A0rpm</td></tr>",
             "<tr><td>Final drive:</td><td>3.9</td></tr>",
             "<tr><td>Gear ratio:</td><td>3.8</td></tr>",
             "<tr><td>Wheel size:</td><td>13x165/70</td></tr>",
             "<tr><td>Car weight in kg:</td><td>1000</td></tr>",
             "<tr><td><br>Printed:</td>",
             "<legend>[ Table of values ]</legend>",
             "<th>Time</th><th>Engine speed</th><th>Power</th><th>Torque</th>",
             "<center>Ventrolla - Helvorant 2008 - www.helvorant.example</center>",
         })
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    // No Czech word is left.
    EXPECT_EQ(page.find("otáčkách"), std::string::npos);

    // In the file the no-break space is the code page's byte A0.
    const std::string bytes = ReportPageBytes(NormalFit(), Inputs());
    EXPECT_NE(bytes.find("5600\xA0rpm"), std::string::npos);
}

TEST_F(ReportPageTest, AnyFileNameShowsAsTextAndFindsItsBitmap)
{
    const std::string plain = ReportPageText(NormalFit("/runs/run1.wav"), Inputs());
    // The name holds characters that matter in markup and URLs, plus text already escaped (&amp;)
    // and already percent-encoded (%20).
    const std::string hostile = ReportPageText(NormalFit("/runs/a<b>&amp;\"c' d#1?%20.wav"), Inputs());

    // The same markup: the name adds no tag and breaks no attribute.
    EXPECT_EQ(TagNames(hostile), TagNames(plain));
    // Escaped once more in the text, so &amp; becomes &amp;amp;; in the src the % of %20 becomes
    // %25, giving %2520.
    EXPECT_NE(hostile.find("<center>Soubor: /runs/a&lt;b&gt;&amp;amp;&quot;c&#39; d#1?%20.wav</center>"),
              std::string::npos);
    EXPECT_NE(hostile.find("<img src='a%3Cb%3E%26amp%3B%22c%27%20d%231%3F%2520.wav_report.bmp' border=1>"),
              std::string::npos);

    // The typed texts are text as well.
    ReportInputs in = Inputs();
    in.vehicle.tvaha = "<script>x</script>";
    in.printDate = "1/2/24 & co";
    // The vehicle texts and the print date are escaped like the name.
    const std::string typed = ReportPageText(NormalFit(), in);
    EXPECT_EQ(TagNames(typed), TagNames(plain));
    EXPECT_NE(typed.find("<td>&lt;script&gt;x&lt;/script&gt;</td>"), std::string::npos);
    EXPECT_NE(typed.find("<td><br>1/2/24 &amp; co</td>"), std::string::npos);
}

TEST_F(ReportPageTest, WritesWindows1250WithCrLfAndReplacesTheOldFile)
{
    TempDir dir;
    // The page shows í as the code page's byte ED, while the src percent-encodes its UTF-8 bytes
    // as %C3%AD and the blank as %20.
    MeasurementState s = NormalFit(dir.File("jízda 1.wav"));
    const std::string path = dir.File("jízda 1.wav_report.html");
    EXPECT_EQ(ReportPagePath(s.recordingPath), path);
    EXPECT_EQ(ReportBitmapPath(s.recordingPath), dir.File("jízda 1.wav_report.bmp"));

    test::WriteBytes(path, {'o', 'l', 'd'});
    Message error;
    ASSERT_TRUE(WriteReportPage(s, Inputs(), error)) << error;
    const std::string text = test::ReadText(path);
    EXPECT_EQ(text, ReportPageBytes(s, Inputs()));
    // The first CR LF is the last two bytes, so the page is one line.
    EXPECT_EQ(text.size() - text.find("\r\n"), 2u);  // one line, ended by CR LF
    EXPECT_NE(text.find("charset=windows-1250"), std::string::npos);
    EXPECT_NE(text.find("<td>Maxim\xE1ln\xED v\xFDkon :</td>"), std::string::npos);
    EXPECT_NE(text.find("j\xEDzda 1.wav</center>"), std::string::npos);
    EXPECT_NE(text.find("<img src='j%C3%ADzda%201.wav_report.bmp' border=1>"), std::string::npos);

    // A second request replaces the page with the new results.
    s.maxPower = 91;
    ASSERT_TRUE(WriteReportPage(s, Inputs(), error)) << error;
    EXPECT_NE(test::ReadText(path).find(">91kW<"), std::string::npos);
    // Only the page is in the folder: no temporary file stayed, and no recording was ever made
    // here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST_F(ReportPageTest, FailedWriteKeepsTheOldPageAndSaysWhy)
{
    TempDir dir;
    Message error;
    // The folder is missing, so the write fails and the message names the page file.
    MeasurementState s = NormalFit(dir.File("missing/run.wav"));
    EXPECT_FALSE(WriteReportPage(s, Inputs(), error));
    EXPECT_NE(error.Text().find("run.wav_report.html"), std::string::npos);

    // A default state fails too and still leaves a message.
    MeasurementState none;
    EXPECT_FALSE(WriteReportPage(none, Inputs(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ventrolla
