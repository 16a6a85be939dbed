#pragma once
// The three detector limits and the two signal options the user sets, the
// limit check that opens every analysis, and the detection value of a sample.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ventrolla {

// The limit boxes' texts and the two options, as the user left them.
struct SignalSettings {
    std::string peakText = "40";     // txtspicka: a pulse starts above this
    std::string restText = "20";     // txtklid: below this a sample is rest
    std::string samplesText = "60";  // txtvzorku: rest samples that re-arm the detector
    bool ttl = false;                // Check1 "TTL logika"
    bool invert = false;             // Check2 "Invertovat"
    bool operator==(const SignalSettings&) const = default;
};

enum class LimitError {
    None,
    PeakOutOfRange,     // "Hranice špičky musí být mezi 1-128"
    RestOutOfRange,     // "Hranice klidu musí být mezi 1-128"
    SamplesOutOfRange,  // "Počet vzorků pro klid musí být mezi 1-100"
    PeakNotAboveRest,   // "Hodnota špicky musí být vyšší než hodnota klidu"
};

struct LimitCheck {
    LimitError error = LimitError::None;
    int peak = 0;           // P, whole number 0..255
    int rest = 0;           // R, whole number 0..255
    float restSamples = 0;  // N, not rounded
    bool ok() const { return error == LimitError::None; }
};

// The Czech message of a failed check (to be passed through the translator).
std::string_view LimitMessage(LimitError error);

// Reads and tests the limits; reports the first failing test.
LimitCheck CheckLimits(const SignalSettings& settings);

// The value the detector compares with the limits: |s - 128| for an
// alternating signal; 255 - s for TTL; s for inverted TTL.
constexpr int DetectionValue(uint8_t s, bool ttl, bool invert)
{
    if (!ttl)
        return s >= 128 ? s - 128 : 128 - s;
    return invert ? s : 255 - s;
}

// The value the signal view draws (0 at the top, 255 at the bottom).
constexpr int DisplayValue(uint8_t s, bool invert)
{
    return invert ? 255 - s : s;
}

}  // namespace ventrolla
