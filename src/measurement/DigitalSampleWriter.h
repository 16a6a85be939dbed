#pragma once
// Saving the run between the two range markers without its audio: as a
// "digital" WAV with one spike per pulse, or as a ".dig" file of one byte per
// pulse interval.

#include "measurement/MeasurementState.h"
#include "measurement/Message.h"
#include "measurement/Progress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

enum class DigitalFormat {
    Wav,  // recording path + "_digi.wav": 8-bit mono 44,100 Hz, one spike per interval
    Dig,  // recording path + "_digi.dig": one byte per interval in 1/8192 s
};

inline constexpr std::string_view kSavingCaption = "[ Ukládám... ]";

// Where the range markers and the speed chart stand, in twips.
struct MarkerGeometry {
    double startMarkerLeft = 615.0;  // limit1
    double endMarkerLeft = 7800.0;   // limit2
    double chartLeft = 405.0;        // pct
    double chartWidth = 7620.0;
};

// The output name: the whole recording path with the ending appended.
std::string DigitalFileName(const std::string& recordingPath, DigitalFormat format);

// The bytes of the file for the run in `state` (header and data).
//
// An interval whose speed is not a positive number (the analysis stores 0
// when the pulses-per-revolution box holds no number) has no length: it is
// left out and does not move the running position. An interval longer than a
// minute (below half a revolution per minute at two pulses per revolution) is
// left out likewise, and the WAV data stops growing before 2 GiB, so no speed
// can make the output grow without bound.
std::vector<uint8_t> BuildDigitalSample(const MeasurementState& state, const MarkerGeometry& markers,
                                        DigitalFormat format, const ProgressFn& progress = {});

// Writes the file beside the recording (temporary file, then renamed over the
// old one). Returns false with a message naming the file when it fails.
bool WriteDigitalSample(const MeasurementState& state, const MarkerGeometry& markers, DigitalFormat format,
                        Message& error, const ProgressFn& progress = {});

}  // namespace ventrolla
