/*
 * Copies a physical-model result into the measurement record and keeps the costly fit between
 * evaluations. WritePhysicalResults first resets the physical fields through ClearPhysicalResults,
 * then fills the curves, the fitted time and engine-speed tables, the int16 maxima and the axis
 * tops. PhysicsFitCache::Get refits only when the recording, signal settings, pulses-per-rev text,
 * pulse count, stretch or pulse hash changes. RecomputePhysical evaluates through that cache when
 * one is given, otherwise runs both steps, and always writes the result into the state.
 */
#include "physics/PhysicsRecord.h"

#include "measurement/Numeric.h"

#include <algorithm>

namespace ventrolla {

// Resets only the fields the physical model alone fills; the shared curves are left for
// WritePhysicalResults to overwrite.
void ClearPhysicalResults(MeasurementState& s)
{
    s.physicalModel = false;
    s.wheelPowerValues.clear();
    s.powerLow.clear();
    s.powerHigh.clear();
    s.torqueLow.clear();
    s.torqueHigh.clear();
    s.correctionName.clear();
    s.correctionFactor = 1.0;
    s.pullStart = s.pullEnd = 0.0;
    s.physicalMaxPower = s.physicalMaxPowerRpm = s.physicalMaxTorque = s.physicalMaxTorqueRpm = 0.0;
    s.speedJumpTime.clear();
    s.speedJumpRpm.clear();
}

void WritePhysicalResults(MeasurementState& s, const PhysicsResult& r)
{
    ClearPhysicalResults(s);
    s.physicalModel = true;
    // The classic maxima and axis tops are zeroed before the failure check, so a failed result
    // shows zeros rather than an earlier record's values.
    s.maxPower = s.maxPowerRpm = s.maxTorque = s.maxTorqueRpm = 0;
    s.powerAxisMax = s.torqueAxisMax = 0.0;
    s.powerChartRpmMax = 0;
    // n is the shortest of the four main curves, so the indexing below stays inside each of them;
    // wheel power and the bands are copied whole.
    const size_t n = std::min({r.resultRpm.size(), r.resultTime.size(), r.powerValues.size(), r.torqueValues.size()});
    if (!r.ok() || n == 0) {
        // On failure each curve holds one zero sample instead of being left empty.
        s.powerValues.assign(1, 0.0f);
        s.torqueValues.assign(1, 0.0f);
        s.resultRpm.assign(1, 0.0f);
        return;
    }
    s.resultRpm.assign(r.resultRpm.begin(), r.resultRpm.begin() + static_cast<long>(n));
    s.powerValues.assign(r.powerValues.begin(), r.powerValues.begin() + static_cast<long>(n));
    s.torqueValues.assign(r.torqueValues.begin(), r.torqueValues.begin() + static_cast<long>(n));
    s.wheelPowerValues = r.wheelPowerValues;
    s.powerLow = r.powerLow;
    s.powerHigh = r.powerHigh;
    s.torqueLow = r.torqueLow;
    s.torqueHigh = r.torqueHigh;
    s.correctionName = std::string(CorrectionName(r.correction));
    s.correctionFactor = r.correctionFactor;
    s.pullStart = r.pullStart;
    s.pullEnd = r.pullEnd;
    for (const SpeedJump& j : r.jumps) {
        s.speedJumpTime.push_back(static_cast<float>(j.timeStart));
        s.speedJumpRpm.push_back(static_cast<float>(j.rpmStart));
    }

    // The time and engine speed of each sample, where the tables read them.
    s.fittedTime.assign(n + 2, 0.0f);
    s.fittedRpm.assign(n + 2, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        s.fittedTime[k + 2] = static_cast<float>(r.resultTime[k]);
        s.fittedRpm[k + 2] = r.resultRpm[k];
    }
    // The two leading slots repeat the first sample: with n = 99 there are 101 entries, slots 0
    // and 1 copy slot 2, and fittedLast becomes 100, the last index.
    for (size_t f = 0; f < 2; ++f) {
        s.fittedTime[f] = s.fittedTime[2];
        s.fittedRpm[f] = s.fittedRpm[2];
    }
    s.fittedLast = static_cast<int>(n) + 1;

    // Maxima and axis tops as the classic calculation makes them; the model
    // keeps its values within single precision and the int16 range of the
    // record is checked here. Each maximum is rounded once from the curve's
    // own value: 99.46 is 99 here and 99.5 with one decimal, never 100.
    double powerTop = 0.0, torqueTop = 0.0, rpmTop = 0.0;
    size_t powerAt = 0, torqueAt = 0;
    for (size_t k = 0; k < n; ++k) {
        // Only a strictly greater value moves the index, so on a tie the first sample at the
        // maximum is kept.
        if (s.powerValues[k] > s.powerValues[powerAt])
            powerAt = k;
        if (s.torqueValues[k] > s.torqueValues[torqueAt])
            torqueAt = k;
        powerTop = std::max(powerTop, static_cast<double>(s.powerValues[k]));
        torqueTop = std::max(torqueTop, static_cast<double>(s.torqueValues[k]));
        rpmTop = std::max(rpmTop, static_cast<double>(s.resultRpm[k]));
    }
    // A value outside the int16 range is written as 0.
    s.maxPower = ToInt16(s.powerValues[powerAt]).value_or(0);
    s.maxPowerRpm = ToInt16(s.resultRpm[powerAt]).value_or(0);
    s.maxTorque = ToInt16(s.torqueValues[torqueAt]).value_or(0);
    s.maxTorqueRpm = ToInt16(s.resultRpm[torqueAt]).value_or(0);
    s.physicalMaxPower = r.maxPower;
    s.physicalMaxPowerRpm = r.maxPowerRpm;
    s.physicalMaxTorque = r.maxTorque;
    s.physicalMaxTorqueRpm = r.maxTorqueRpm;
    // Each top lies at least one step above the curve's peak, rounded: rpmTop 6480 gives (6480 +
    // 2000) / 1000 = 8.48, so 8000; torqueTop 230 gives 280 / 50 = 5.6, so 300.
    s.powerChartRpmMax = ToInt16(1000.0 * RoundHalfEven((RoundHalfEven(rpmTop) + 2000.0) / 1000.0)).value_or(0);
    s.torqueAxisMax = 50.0 * RoundHalfEven((torqueTop + 50.0) / 50.0);
    s.powerAxisMax = 25.0 * RoundHalfEven((powerTop + 25.0) / 25.0);
}

const PhysicsFit& PhysicsFitCache::Get(const MeasurementState& state, const SignalSettings& signal,
                                       std::string_view pulsesPerRevText, double from, double to)
{
    Key key;
    key.recordingPath = state.recordingPath;
    key.pulsesPerRevText = std::string(pulsesPerRevText);
    key.signal = signal;
    key.pulseCount = state.pulseCount;
    key.from = from;
    key.to = to;
    // FNV-1a over the pulse lists: a new analysis of another recording of
    // the same length is told apart by its pulses.
    uint64_t h = 1469598103934665603ull;
    // Each byte is XORed into the hash and then multiplied by the FNV prime, so the pulse times
    // and positions are hashed as raw bytes.
    const auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(state.pulseTime.data(), state.pulseTime.size() * sizeof(float));
    mix(state.pulsePos.data(), state.pulsePos.size() * sizeof(state.pulsePos[0]));
    key.pulseHash = h;
    // On a hit no fitting is done; the returned reference stays valid until a later Get call
    // replaces fit_.
    if (!valid_ || !(key == key_)) {
        fit_ = FitPhysics(PulseSeriesFromRecord(state, signal, pulsesPerRevText), from, to);
        key_ = std::move(key);
        valid_ = true;
    }
    return fit_;
}

PhysicsResult RecomputePhysical(MeasurementState& state, const SignalSettings& signal,
                                std::string_view pulsesPerRevText, const VehicleInputs& vehicle,
                                const PhysicsInputs& model, double from, double to, PhysicsFitCache* cache)
{
    PhysicsResult result;
    // With a cache, a change to the vehicle or model boxes costs only the evaluation; without one,
    // the pulses are rebuilt and refitted every time.
    if (cache) {
        result = EvaluatePhysics(cache->Get(state, signal, pulsesPerRevText, from, to), vehicle, model);
    } else {
        const PulseSeries pulses = PulseSeriesFromRecord(state, signal, pulsesPerRevText);
        result = CalculatePhysicalPower(pulses, vehicle, model, from, to);
    }
    // The result is written to the state on failure as well, which leaves the state's curves at
    // the single zero sample.
    WritePhysicalResults(state, result);
    return result;
}

}  // namespace ventrolla
