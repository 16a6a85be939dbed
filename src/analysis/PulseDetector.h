#pragma once
// Finding the pulses of a recording and turning their spacing into engine
// speed. Both routines append to the pulse lists of the record, whose entry 0
// is the placeholder: the first pulse found only starts the first interval.

#include "measurement/MeasurementState.h"
#include "measurement/Progress.h"

namespace ventrolla {

struct DetectorSettings {
    int peak = 40;              // P: a pulse starts when the detection value rises above it
    int rest = 20;              // R: a detection value below it counts as rest
    float restSamples = 60.0f;  // N: the detector re-arms after more than N rest samples
    bool ttl = false;
    bool invert = false;
    double pulsesPerRev = 2.0;  // Z; 0 makes every speed division fail
};

// Empties the pulse lists to the one placeholder entry and sets pulseCount 0.
void ResetPulseLists(MeasurementState& state);

// WAV recordings: scans sampleStore from index 44 on. A pulse starts when the
// detection value exceeds P while the detector is armed; the detector re-arms
// on the (N + 1)-th sample below R after the start, consecutive or not.
void DetectPulses(MeasurementState& state, const DetectorSettings& settings, const ProgressFn& progress = {});

// ".dig" files: every nonzero byte after the header is one interval in units
// of 1/8192 s; a byte 0 is no pulse.
void DecodeDigPulses(MeasurementState& state, double pulsesPerRev, const ProgressFn& progress = {});

}  // namespace ventrolla
