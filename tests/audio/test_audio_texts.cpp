// Every text of getting the signal in has an English and a Slovak entry.

#include "I18nCompleteness.h"
#include "audio/AudioTexts.h"
#include "measurement/FileIo.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

TEST(AudioTexts, EveryTextHasAnEntryInEachLanguageFile)
{
    std::set<std::string> texts;
    for (const std::string_view t : AudioTexts())
        texts.insert(std::string(t));
    for (const char* code : {"EN", "SK"}) {
        const std::string language = test::BuiltLanguageText(code);
        ASSERT_FALSE(language.empty()) << code;
        EXPECT_EQ(test::MissingTranslations(texts, language), std::set<std::string>{}) << code;
    }
}

TEST(AudioTexts, AMessageIsShownInTheUsersLanguageWithThePathKept)
{
    const Message message =
        FileMessage(kRecordingStopped, "/tmp/čas.wav", kDeviceLost).Literal("; ").Phrase(kRecordingKept);
    const std::string shown = message.Shown([](std::string_view t) { return "[" + std::string(t) + "]"; });
    EXPECT_EQ(shown, "[" + std::string(kRecordingStopped) + "] \"/tmp/čas.wav\": [" + std::string(kDeviceLost) +
                         "]; [" + std::string(kRecordingKept) + "]");
}

}  // namespace
}  // namespace ventrolla
