// The translator with its language files: reading, holding, switching and bad files.

#include "i18n/LanguageFile.h"
#include "i18n/Trans.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace ventrolla {
namespace {

using test::TempDir;
using test::WriteBytes;

// windows-1250 bytes of a short text: "Čas" and "Otáčky" need these letters.
std::vector<uint8_t> Cp1250(const std::string& ascii, std::initializer_list<std::pair<char, uint8_t>> letters = {})
{
    // Copies the ASCII text byte for byte, then swaps every byte equal to a mark for its value, so
    // "@as" with {'@', 0xC8} becomes C8 61 73; a mark can never stand for itself in the result.
    std::vector<uint8_t> out(ascii.begin(), ascii.end());
    for (auto& b : out)
        for (const auto& [mark, value] : letters)
            if (static_cast<char>(b) == mark)
                b = value;
    return out;
}

// "@" is Č (0xC8), "#" is á (0xE1), "$" is č (0xE8): ":>@as=Time;" is ":>Čas=Time;".
std::vector<uint8_t> LanguageFile(const std::string& ascii)
{
    return Cp1250(ascii, {{'@', 0xC8}, {'#', 0xE1}, {'$', 0xE8}});
}

// Each test gets its own temporary folder and a translator whose ResourceFolder points into it,
// ending in "/" as the program-wide translator's does, so files written with Write are the ones
// SetLanguage looks for.
class TransFiles : public ::testing::Test {
protected:
    void SetUp() override { trans.ResourceFolder = dir.path() + "/"; }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) { WriteBytes(dir.File(name), bytes); }

    TempDir dir;
    Trans trans;
};

// Both the empty code and "CZ" leave the text as given and hold no file text, even though a
// Trans_CZ.txt is there to be read.
TEST_F(TransFiles, CzechReadsNoFile)
{
    Write("Trans_CZ.txt", LanguageFile(":>@as=Time;"));
    for (const std::string language : {"", "CZ"}) {
        trans.SetLanguage(language);
        EXPECT_EQ(trans.Localize("Čas"), "Čas");
        EXPECT_FALSE(trans.BeginFormTranslation());
        EXPECT_EQ(trans.Language(), "CZ");  // a window translation makes an empty language Czech
        EXPECT_TRUE(trans.LanguageFileText().empty());
    }
}

TEST_F(TransFiles, ReadsTheWindows1250FileOnceAndHoldsIt)
{
    // The header line holds no ":>" entry and does not disturb the entries after it; "ČAS" still
    // finds the "Čas" entry, and a text with no entry comes back unchanged.
    Write("Trans_EN.txt", LanguageFile("header\r\n:>@as=Time;\r\n:>Ot#$ky=Engine speed;\r\n"));
    trans.SetLanguage("EN");
    EXPECT_EQ(trans.Localize("ČAS"), "Time");
    EXPECT_EQ(trans.Localize("Otáčky"), "Engine speed");
    EXPECT_EQ(trans.Localize("Výkon"), "Výkon");

    // Held: later lookups do not go back to the file.
    std::filesystem::remove(dir.File("Trans_EN.txt"));
    EXPECT_EQ(trans.Localize("Čas"), "Time");
    // Window translation is on for a language other than Czech and uses the same held entries as
    // Localize.
    EXPECT_TRUE(trans.BeginFormTranslation());
    EXPECT_EQ(trans.TranslateFormText("Otáčky"), "Engine speed");
}

TEST_F(TransFiles, SwitchesFromEnglishToSlovakInOneRun)
{
    Write("Trans_EN.txt", LanguageFile(":>@as=Time;"));
    Write("Trans_SK.txt", LanguageFile(":>@as=@as SK;\r\n:>Ot#$ky=Ot#$ky;"));
    trans.SetLanguage("EN");
    EXPECT_EQ(trans.Localize("Čas"), "Time");
    // Switching drops the English text; the Slovak file is read only once a translation asks for
    // it.
    trans.SetLanguage("SK");
    EXPECT_TRUE(trans.LanguageFileText().empty());
    EXPECT_TRUE(trans.BeginFormTranslation());
    EXPECT_EQ(trans.TranslateFormText("Čas"), "Čas SK");
    EXPECT_EQ(trans.Localize("Čas"), "Čas SK");
    trans.SetLanguage("CZ");
    EXPECT_EQ(trans.Localize("Čas"), "Čas");
}

TEST_F(TransFiles, MissingFileIsTriedAgainWhileNothingIsLoaded)
{
    // With no file yet, both lookups give the Czech back and window translation still reports
    // true; the file written afterwards is read by the next lookup because nothing was held.
    trans.SetLanguage("EN");
    EXPECT_EQ(trans.Localize("Čas"), "Čas");
    EXPECT_TRUE(trans.BeginFormTranslation());
    EXPECT_EQ(trans.TranslateFormText("Čas"), "Čas");
    Write("Trans_EN.txt", LanguageFile(":>@as=Time;"));
    EXPECT_EQ(trans.Localize("Čas"), "Time");
}

TEST_F(TransFiles, FileNameMatchedWithoutRegardToCase)
{
    // A lower-case file name and the mixed-case code "En" still meet, and FindLanguageFile gives
    // the path as it exists on disk.
    Write("trans_en.txt", LanguageFile(":>@as=Time;"));
    trans.SetLanguage("En");
    EXPECT_EQ(trans.Localize("Čas"), "Time");
    EXPECT_EQ(FindLanguageFile(trans.ResourceFolder, "EN"), dir.File("trans_en.txt"));
}

TEST_F(TransFiles, BadFilesShowCzechWithoutFailing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // A fixed 64 KiB pattern of mixed bytes, standing for a file that is not a language file.
    std::vector<uint8_t> garbage(64 * 1024);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>((i * 7919u) >> 3);
    const std::vector<Case> cases = {
        {"only ERROR", Cp1250("ERROR"), "Čas"},
        {"ERROR and a line break", Cp1250("ERROR\r\n"), "Čas"},
        {"empty", {}, "Čas"},
        {"binary garbage", garbage, "Čas"},
        {"unassigned bytes and NULs", {0x81, 0x00, 0x98, ':', '>', 0x90, '=', 'x', ';'}, "Čas"},
        {"no terminator", LanguageFile(":>@as=Time\r\n:>Foo=Bar"), "Time\r\n:>Foo=Bar"},
    };
    for (const Case& c : cases) {
        Write("Trans_EN.txt", c.bytes);
        // A new translator for each case, so no text held from the previous case's file answers
        // the lookup.
        Trans fresh;
        fresh.ResourceFolder = trans.ResourceFolder;
        fresh.SetLanguage("EN");
        EXPECT_EQ(fresh.Localize("Čas"), c.expected) << c.what;
        EXPECT_TRUE(fresh.BeginFormTranslation()) << c.what;
        EXPECT_EQ(fresh.TranslateFormText("Čas"), c.expected) << c.what;
    }
}

TEST_F(TransFiles, HugeFolderOrPipeIsNotRead)
{
    const std::string path = dir.File("Trans_EN.txt");
    {
        // 100 MB, almost all of it a hole in the file.
        std::ofstream out(path, std::ios::binary);
        out << ":>Konec=Exit;";
    }
    // The file grows to 104857600 bytes, and the translator then refuses to read it: ReadFile
    // gives "" here, not the "ERROR" a missing file gives.
    std::filesystem::resize_file(path, 100u * 1024 * 1024);
    trans.SetLanguage("EN");
    EXPECT_EQ(trans.Localize("Konec"), "Konec");
    EXPECT_EQ(trans.ReadFile(path), "");

    std::filesystem::remove(path);
    // A folder standing where the file should be is treated like the oversized file.
    std::filesystem::create_directory(path);
    EXPECT_EQ(trans.Localize("Konec"), "Konec");
    EXPECT_EQ(trans.ReadFile(path), "");

    std::filesystem::remove(path);
    // ReadFile is not called on the pipe; the check is only that Localize returns.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(trans.Localize("Konec"), "Konec");  // would block if the pipe were opened
}

TEST_F(TransFiles, OnlyTwoLetterCodesNameAFile)
{
    // Files that a code built into a path could reach.
    std::filesystem::create_directories(dir.File("trans_../sub"));
    Write("trans_../EN.txt", LanguageFile(":>Konec=Exit;"));
    Write("Trans_ENX.txt", LanguageFile(":>Konec=Exit;"));
    Write("Trans_E.txt", LanguageFile(":>Konec=Exit;"));
    Write("Trans_E1.txt", LanguageFile(":>Konec=Exit;"));
    // Only exactly two letters pass: path parts, one or three characters, a digit, a slash, a line
    // break, a leading space and a non-ASCII letter are all refused, even where a matching file
    // exists.
    for (const std::string code : {"../EN", "ENX", "E", "E1", "E/", "EN\n", " EN", "Č"}) {
        trans.SetLanguage(code);
        EXPECT_EQ(trans.Localize("Konec"), "Konec") << code;
        EXPECT_TRUE(trans.OpenFile().empty()) << code;
        EXPECT_TRUE(FindLanguageFile(trans.ResourceFolder, code).empty()) << code;
    }
}

TEST_F(TransFiles, ReadFileReportsAMissingFileAsError)
{
    // A missing file reads as the text "ERROR", which a lookup treats like any other bad file and
    // answers with the Czech.
    EXPECT_EQ(trans.ReadFile(dir.File("none.txt")), "ERROR");
    Write("Trans_EN.txt", LanguageFile("@#$"));
    // The bytes C8 E1 E8 come back decoded as UTF-8 "Čáč", and OpenFile returns the same text for
    // the set language.
    EXPECT_EQ(trans.ReadFile(dir.File("Trans_EN.txt")), "Čáč");
    trans.SetLanguage("EN");
    EXPECT_EQ(trans.OpenFile(), "Čáč");
}

TEST_F(TransFiles, ObserverHearsEveryTextInEveryLanguage)
{
    // Each non-empty text passed to Localize or TranslateFormText reaches the observer, in Czech
    // too; the empty text does not, and an empty observer stops the calls.
    std::vector<std::string> heard;
    trans.SetTextObserver([&](const std::string& text) { heard.push_back(text); });
    trans.Localize("Čas");  // Czech: still heard
    trans.SetLanguage("EN");
    trans.Localize("Otáčky");
    trans.Localize("");
    ASSERT_TRUE(trans.BeginFormTranslation());
    trans.TranslateFormText("Konec");
    EXPECT_EQ(heard, (std::vector<std::string>{"Čas", "Otáčky", "Konec"}));

    trans.SetTextObserver({});
    trans.Localize("Výkon");
    EXPECT_EQ(heard.size(), 3u);
}

TEST(Translator, IsOneProgramWideObjectStartingCzech)
{
    // Repeated calls give one shared object, and its language is reset to "" first because other
    // tests change that same object.
    Trans& translator = Translator();
    EXPECT_EQ(&translator, &Translator());
    translator.SetLanguage("");
    EXPECT_EQ(LocalizeText("Čas"), "Čas");
    EXPECT_FALSE(translator.ResourceFolder.empty());
    EXPECT_EQ(translator.ResourceFolder.back(), '/');
    EXPECT_EQ(translator.Terminator, ";");
}

}  // namespace
}  // namespace ventrolla
