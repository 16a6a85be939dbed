// The shipped English and Slovak files: complete, well formed, and covering
// every text the program's routines hand to the translator.

#include "I18nCompleteness.h"
#include "analysis/SignalLimits.h"
#include "audio/AudioImport.h"
#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace ventrolla::test {
namespace {

const char* const kLanguages[] = {"EN", "SK"};

std::string Join(const std::set<std::string>& texts)
{
    std::string out;
    for (const std::string& t : texts)
        out += "\n  \"" + t + "\"";
    return out;
}

// Runs `action` with the program-wide translator set to `code` and the built
// language files, and returns the texts it handed to the translator.
template <typename Action>
std::set<std::string> RequestedIn(const std::string& code, Action action)
{
    Trans& translator = Translator();
    const std::string folder = translator.ResourceFolder;
    translator.ResourceFolder = BuiltLanguageFolder();
    translator.SetLanguage(code);
    std::set<std::string> texts;
    {
        RequestedTexts record;
        action();
        texts = record.texts();
    }
    translator.SetLanguage("");
    translator.ResourceFolder = folder;
    return texts;
}

TEST(LanguageFiles, HoldEveryKnownText)
{
    const std::set<std::string> known(KnownCzechTexts().begin(), KnownCzechTexts().end());
    for (const char* code : kLanguages) {
        const std::string text = BuiltLanguageText(code);
        ASSERT_FALSE(text.empty()) << code;
        const std::set<std::string> missing = MissingTranslations(known, text);
        EXPECT_TRUE(missing.empty()) << code << " lacks:" << Join(missing);
    }
}

TEST(LanguageFiles, HoldOnlyKnownTextsOncePerLineWithATranslation)
{
    const std::set<std::string> known(KnownCzechTexts().begin(), KnownCzechTexts().end());
    for (const char* code : kLanguages) {
        const std::string text = BuiltLanguageText(code);
        std::map<std::string, int> seen;
        for (const auto& [source, translation] : ParseEntries(text)) {
            EXPECT_TRUE(known.count(source)) << code << ": entry for an unknown text \"" << source << "\"";
            EXPECT_EQ(++seen[source], 1) << code << ": twice \"" << source << "\"";
            EXPECT_NE(translation.find_first_not_of(' '), std::string::npos) << code << ": empty \"" << source << "\"";
            EXPECT_EQ(translation.find_first_of("\r\n"), std::string::npos) << code << ": \"" << source << "\"";
            EXPECT_EQ(translation.find("\xEF\xBF\xBD"), std::string::npos) << code << ": not windows-1250";
        }
        EXPECT_EQ(seen.size(), known.size()) << code;
    }
}

TEST(LanguageFiles, LeaveTheAlwaysCzechTextsAlone)
{
    for (const char* code : kLanguages) {
        const std::string text = BuiltLanguageText(code);
        for (const std::string& czech : AlwaysCzechTexts())
            EXPECT_FALSE(HasEntry(text, czech)) << code << ": " << czech;
    }
}

TEST(LanguageFiles, AreWindows1250WithLineEndsOfTheirSystem)
{
    for (const char* code : kLanguages) {
        std::ifstream in(BuiltLanguageFolder() + "Trans_" + code + ".txt", std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(raw.empty()) << code;
        // "Otáčky" as windows-1250 bytes (á E1, č E8), never as UTF-8.
        EXPECT_NE(raw.find("Ot\xE1\xE8ky="), std::string::npos) << code;
        EXPECT_EQ(raw.find("\xC3"), std::string::npos) << code;
        size_t lines = 0;
        for (size_t pos = 0; (pos = raw.find('\n', pos)) != std::string::npos; ++pos, ++lines)
            EXPECT_EQ(raw[pos - 1], '\r') << code;
        EXPECT_EQ(lines, KnownCzechTexts().size() + 1) << code;  // a title line, then one entry a line
    }
}

TEST(LanguageFiles, TranslateForDrivers)
{
    struct Case {
        const char* code;
        std::string czech, shown;
    };
    const Case cases[] = {
        {"EN", "Otáčky", "Engine speed"},
        {"SK", "Otáčky", "Otáčky"},
        {"EN", "Tisk", "Print"},
        {"EN", "Tisk výsledků", "Print results"},
        {"SK", "Tisk výsledků", "Tlač výsledkov"},
        {"EN", "KONEC", "Close"},
        {"SK", "Konec", "Koniec"},
        {"EN", "Klidová hodnota <", "Rest level <"},
        {"SK", "Klidová hodnota <", "Pokojová hodnota <"},
        // The label keeps the gap the box sits in.
        {"EN", "po dobu               vzorků", "during               samples"},
        // A no-break space keeps the report's number and unit apart.
        {"EN", " otáčkách", "\u00A0rpm"},
        {"SK", "Soubor: ", "Súbor:\u00A0"},
    };
    for (const Case& c : cases) {
        Trans trans;
        EXPECT_EQ(trans.Translate(BuiltLanguageText(c.code), c.czech), c.shown) << c.code << ": " << c.czech;
    }
}

// The engine routines that hand texts to the translator today. Add each new
// routine or window here: run it inside RequestedIn and compare.
TEST(LanguageFiles, CoverTheTextsTheRoutinesAskFor)
{
    const auto limitMessages = [] {
        for (LimitError e : {LimitError::PeakOutOfRange, LimitError::RestOutOfRange,
                             LimitError::SamplesOutOfRange, LimitError::PeakNotAboveRest})
            LocalizeText(LimitMessage(e));
    };
    for (const char* code : kLanguages) {
        const std::set<std::string> requested = RequestedIn(code, limitMessages);
        EXPECT_EQ(requested.size(), 4u) << code;
        const std::set<std::string> missing = MissingTranslations(requested, BuiltLanguageText(code));
        EXPECT_TRUE(missing.empty()) << code << " lacks:" << Join(missing);
    }
    // Translated for real through the program-wide translator.
    std::string shown;
    RequestedIn("EN", [&] { shown = LocalizeText(LimitMessage(LimitError::PeakNotAboveRest)); });
    EXPECT_EQ(shown, "The peak level must be higher than the rest level");
}

// The file messages the engine composes in Czech, shown through
// Message::Shown by the window and the batch command: every phrase has its
// entry, and nothing Czech is left in the message shown.
TEST(LanguageFiles, CoverTheFileMessages)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    WriteBytes(dir.File("run.wav"), {'R', 'I', 'F', 'F'});
    std::vector<Message> messages;
    Message error;
    std::vector<uint8_t> bytes;
    ReadFileBytes(dir.File("missing.wav"), bytes, error);
    messages.push_back(error);
    messages.push_back(LoadRecording(dir.File("folder")).message);  // not a plain file
    WriteFileSafely(dir.File("no/such/folder.dat"), std::vector<uint8_t>{}, error);
    messages.push_back(error);
    TakeRecordingPath(dir.File("run.wav"));
    WriteFileSafely(dir.File("run.wav"), std::vector<uint8_t>{}, error);
    messages.push_back(error);
    TakeRecordingPath("");
    messages.push_back(TooLargeMessage(dir.File("long.wav")));
    messages.push_back(TooLargeMessage(dir.File("long.dig")));
    messages.push_back(FileFailure(kFileTooLarge, dir.File("x.wav"), "Cannot allocate memory"));
    messages.push_back(Message().Phrase(kCannotWriteStandardOutput).Literal(": ").Reason("No space left on device"));
    messages.push_back(Message().Phrase(kNoRecordingOpen));

    for (const char* code : kLanguages) {
        std::vector<std::string> shown;
        const std::set<std::string> requested = RequestedIn(code, [&] {
            for (const Message& m : messages)
                shown.push_back(m.Shown(LocalizeText));
        });
        const std::set<std::string> missing = MissingTranslations(requested, BuiltLanguageText(code));
        EXPECT_TRUE(missing.empty()) << code << " lacks:" << Join(missing);
        for (size_t i = 0; i < messages.size(); ++i) {
            const std::string written = messages[i].Text();
            EXPECT_NE(shown[i], written) << code << ": untranslated";
            // Czech letters English has none of and Slovak only some.
            for (const char* czech : {"ě", "ř", "ů", "Ě", "Ř", "Ů"})
                EXPECT_EQ(shown[i].find(czech), std::string::npos) << code << ": " << shown[i];
            if (std::string(code) == "EN") {
                EXPECT_TRUE(std::all_of(shown[i].begin(), shown[i].end(), [](char c) { return c > 0; }))
                    << "not English: " << shown[i];
            }
            // The path stays as it was.
            if (const size_t quote = written.find('"'); quote != std::string::npos) {
                EXPECT_NE(shown[i].find(written.substr(quote, written.rfind('"') - quote + 1)),
                          std::string::npos) << shown[i];
            }
        }
    }
    // Czech stays Czech, word for word, but for the system's reasons: those
    // are said in Czech too.
    const std::string missing = messages[0].Shown(LocalizeText);
    EXPECT_EQ(missing, FileMessage(kCannotOpenFile, dir.File("missing.wav"), "soubor nebo složka neexistuje").Text());
    for (const Message& message : messages) {
        const std::string m = message.Text();
        const size_t reason = m.rfind(": ");
        const std::string shown = message.Shown(LocalizeText);
        EXPECT_EQ(shown.substr(0, reason + 2), m.substr(0, reason + 2));
        for (const char* english : {"No such file", "No space left", "Cannot allocate"})
            EXPECT_EQ(shown.find(english), std::string::npos) << shown;
    }
}

// A path may hold anything, the messages' own phrases, quotes and ": "
// included: it is shown byte for byte, while the head and the reason around
// it are said in the user's language.
TEST(LanguageFiles, AMessageShowsItsPathWholeWhateverThePathHolds)
{
    TempDir dir;
    const std::string folder = dir.File(std::string(kRecordingStopped) + "\": " + std::string(kCannotWriteFile) +
                                        " \"" + std::string(kRateTooLow) + " 60 minut");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // A sound file below the lowest rate the import takes (6000 Hz).
    const std::string slow = folder + "/slow.wav";
    std::vector<uint8_t> wav = Wav16MonoHeader(2 * 600);
    const uint32_t rate = 6000, byteRate = 2 * rate;
    std::memcpy(wav.data() + 24, &rate, 4);
    std::memcpy(wav.data() + 28, &byteRate, 4);
    wav.resize(wav.size() + 2 * 600, 0);
    WriteBytes(slow, wav);

    using Localize = std::function<std::string(std::string_view)>;
    struct Case {
        const char* name;
        Message message;
        std::string_view head;
        std::string path;
        std::function<std::string(const Localize&)> reason;  // the reason as shown
    };
    Message written;
    WriteFileSafely(folder + "/no/out.csv", std::vector<uint8_t>{'x'}, written);
    const Case cases[] = {
        {"write failure", written, kCannotWriteFile, folder + "/no/out.csv",
         [](const Localize& l) { return l("soubor nebo složka neexistuje"); }},
        {"size limit", TooLargeMessage(folder + "/long.wav"), kFileTooLarge, folder + "/long.wav",
         [](const Localize& l) { return l(kLengthLimitWords) + " 60 " + l(kLengthLimitUnit); }},
        {"import", ImportAudio(slow, {}).message, kCannotImportFile, slow,
         [](const Localize& l) { return l(kRateTooLow); }},
    };
    for (const char* code : kLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + ": " + c.name);
            std::string shown, expected;
            RequestedIn(code, [&] {
                shown = c.message.Shown(LocalizeText);
                expected = LocalizeText(c.head) + " \"" + c.path + "\": " + c.reason(LocalizeText);
            });
            EXPECT_EQ(shown, expected);
            EXPECT_NE(shown.rfind(std::string(c.head), 0), 0u) << shown;  // the head was translated
        }
    }
}

TEST(Completeness, ReportsTheMissingTexts)
{
    const std::string text = ":>Čas=Time;\r\n:>Výkon= ;";
    const std::set<std::string> requested = {"ČAS", "Výkon", "Moment", "-", "/", "-= Ventrolla v.2.1.14 =-", "Title"};
    EXPECT_EQ(MissingTranslations(requested, text), (std::set<std::string>{"Výkon", "Moment", "Title"}));
    EXPECT_EQ(MissingTranslations(requested, text, {"Title"}), (std::set<std::string>{"Výkon", "Moment"}));
}

}  // namespace
}  // namespace ventrolla::test
