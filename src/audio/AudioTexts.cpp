#include "audio/AudioTexts.h"

#include "measurement/FileIo.h"

#include <algorithm>

namespace ventrolla {

const std::vector<std::string_view>& AudioTexts()
{
    static const std::vector<std::string_view> texts = {
        kCannotImportFile, kRecordingStopped, kRateTooLow,     kNoSuchChannel,  
        kImportTooLong,    kDeviceLost,       kMaximumLengthReached, kDeviceNotFound, kNoInputDevices,
        kDeviceCannotStart, kRecordingKept,   kLiveElapsed,    kLiveLevel,       kLiveClipping,
        kLiveSpeed,        kLiveRpmUnit,      kLivePulses,      kImportEmpty,     kImportedPartly,
        kRateTooHigh,
    };
    return texts;
}

std::string LocalizeAudioMessage(const std::string& message,
                                 const std::function<std::string(std::string_view)>& localize)
{
    std::string text = LocalizeFileMessage(message, localize);
    // The heads and reasons, longest first, so no phrase is taken for part of another.
    std::vector<std::string_view> phrases = {kCannotImportFile, kRecordingStopped, kRateTooLow,
                                             kNoSuchChannel,       kImportTooLong,
                                             kDeviceLost,       kMaximumLengthReached, kDeviceNotFound,
                                             kNoInputDevices,   kDeviceCannotStart, kRecordingKept,
                                             kImportEmpty,      kImportedPartly,       kRateTooHigh};
    std::sort(phrases.begin(), phrases.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view phrase : phrases) {
        const size_t at = text.find(phrase);
        if (at == std::string::npos)
            continue;
        text.replace(at, phrase.size(), localize(phrase));
    }
    return text;
}

}  // namespace ventrolla
