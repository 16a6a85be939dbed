#include "audio/AudioTexts.h"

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

}  // namespace ventrolla
