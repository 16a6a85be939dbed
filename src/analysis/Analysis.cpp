#include "analysis/Analysis.h"

#include "analysis/ErrorAnalysis.h"
#include "analysis/PulseDetector.h"
#include "measurement/Numeric.h"
#include "measurement/RecordingLoader.h"

namespace ventrolla {

AnalysisResult AnalyseRecording(MeasurementState& state, const AnalysisInputs& inputs,
                                const AnalysisProgress& progress)
{
    AnalysisResult result;
    if (state.recordingPath.empty())
        return result;

    state.pulsePos.clear();

    const LimitCheck limits = CheckLimits(inputs.signal);
    if (!limits.ok()) {
        result.status = AnalysisStatus::LimitRejected;
        result.message = LimitMessage(limits.error);
        return result;
    }
    // N is the detector's, and lastPulse holds it while the analysis runs; it is
    // stored only once the limits pass, so a rejected check cannot disturb the
    // run that the sample-file writers still work on.
    state.lastPulse = limits.restSamples;

    state.rpmScaleMax = 0.0f;
    ResetPulseLists(state);
    if (progress.caption)
        progress.caption(kAnalysingCaption);

    const double z = NumberAtStart(inputs.pulsesPerRevText);
    if (IsDigPath(state.recordingPath)) {
        DecodeDigPulses(state, z, progress.progress);
    } else {
        DetectorSettings detector;
        detector.peak = limits.peak;
        detector.rest = limits.rest;
        detector.restSamples = limits.restSamples;
        detector.ttl = inputs.signal.ttl;
        detector.invert = inputs.signal.invert;
        detector.pulsesPerRev = z;
        DetectPulses(state, detector, progress.progress);
    }

    if (state.pulseCount < kMinimumPulses) {
        result.status = AnalysisStatus::TooFewPulses;
        result.message = kTooFewPulsesMessage;
        return result;
    }

    // With 50 or 51 pulses the error analysis is skipped: no pulse is valid.
    if (static_cast<int>(state.pulseRpm.size()) - 1 > kMinimumPulses) {
        if (progress.caption)
            progress.caption(kErrorAnalysisCaption);
        AnalyseErrors(state, progress.progress);
    }
    state.rpmScaleMax = RpmScaleTop(state.rpmScaleMax);
    result.background = BuildSpeedChartBackground(state, inputs.chartWidth, inputs.chartHeight);
    state.lastPulse = static_cast<float>(state.pulseCount - 1);
    result.status = AnalysisStatus::Analysed;
    return result;
}

}  // namespace ventrolla
