#pragma once
// The physical model's results in the measurement record, so that the power
// chart, the results table, the data file, the bitmap and the report show
// them with the code that shows the classic results.
//
// The classic road runs first and fits the speed curve as always; then this
// step replaces the result lists: powerValues, torqueValues and resultRpm get
// the model's 99 samples, the maxima and axis tops follow from them as the
// classic calculation makes them, and fittedTime / fittedRpm samples 2..100
// get each sample's time and engine speed (their samples 0 and 1 repeat
// sample 2), so that every table row pairs a time, an engine speed, a power
// and a torque of the same instant. The band, the wheel power, the standard
// and the speed jumps go into the record's physical-model lists.
//
// Switching back to the classic calculation runs the classic road again
// (fit, then CalculatePower), which rewrites every list this step touched,
// and ClearPhysicalResults empties the model's own lists.

#include "analysis/SignalLimits.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"
#include "power/VehicleInputs.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ventrolla {

// The fit of the record's pulses, kept while only the vehicle boxes change:
// it is made again when the pulses (a new analysis), the signal settings,
// the pulses per revolution or the stretch differ from the kept one's.
class PhysicsFitCache {
public:
    const PhysicsFit& Get(const MeasurementState& state, const SignalSettings& signal,
                          std::string_view pulsesPerRevText, double from, double to);
    void Clear() { valid_ = false; }

private:
    struct Key {
        std::string recordingPath, pulsesPerRevText;
        SignalSettings signal;
        int pulseCount = 0;
        uint64_t pulseHash = 0;  // of every pulse's position and time
        double from = 0.0, to = 0.0;
        bool operator==(const Key&) const = default;
    };
    bool valid_ = false;
    Key key_;
    PhysicsFit fit_;
};

// Empties the physical-model lists and clears the flag.
void ClearPhysicalResults(MeasurementState& state);

// Writes a successful result into the record as described above. A failed
// one leaves the result lists as a classic calculation that stops at its
// first step does (one sample of 0, maxima and axis tops 0) and the
// physical-model lists empty, with the flag set.
void WritePhysicalResults(MeasurementState& state, const PhysicsResult& result);

// The whole step over the stretch [from, to] (seconds of recording time)
// after a successful analysis: the pulses of the record, the calculation,
// the writing. Returns the result (its failure says why it did not finish).
// With a cache, the fit is taken from it when it still holds.
PhysicsResult RecomputePhysical(MeasurementState& state, const SignalSettings& signal,
                                std::string_view pulsesPerRevText, const VehicleInputs& vehicle,
                                const PhysicsInputs& model, double from, double to,
                                PhysicsFitCache* cache = nullptr);

}  // namespace ventrolla
