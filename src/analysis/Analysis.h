#pragma once
// The engine side of the analyse command: the limit check, the detection (or
// the ".dig" decoding), the error analysis, the speed scale and the speed
// chart's background. The caller draws, then builds the curve and the results.

#include "analysis/ColumnMap.h"
#include "analysis/SignalLimits.h"
#include "measurement/MeasurementState.h"
#include "measurement/Progress.h"

#include <functional>
#include <string>
#include <string_view>

namespace ventrolla {

inline constexpr int kMinimumPulses = 50;

// Shown in Czech in every language.
inline constexpr std::string_view kTooFewPulsesMessage =
    "Pozor, máte nevhodně zvolené limity pro rozpoznání signálu. Data nelze zpracovat.";
// Progress captions (passed through the translator by the window).
inline constexpr std::string_view kAnalysingCaption = "[ Analyzuji... ]";
inline constexpr std::string_view kErrorAnalysisCaption = "[ Analýza chyb... ]";

struct AnalysisInputs {
    SignalSettings signal;
    std::string pulsesPerRevText = "2";  // txpomer "Impulzů za otáčku:"
    double chartWidth = 7620.0;          // the speed chart pct, twips
    double chartHeight = 3780.0;
};

enum class AnalysisStatus {
    NoRecording,    // nothing opened: nothing happens
    LimitRejected,  // `message` is the limit message (translate before showing)
    TooFewPulses,   // `message` is the too-few-pulses message (always Czech)
    Analysed,
};

struct AnalysisResult {
    AnalysisStatus status = AnalysisStatus::NoRecording;
    std::string message;
    SpeedChartBackground background;  // valid when Analysed
};

struct AnalysisProgress {
    std::function<void(std::string_view caption)> caption;  // a new stage begins
    ProgressFn progress;                                     // share of the stage done
};

// Runs the analysis on the record. On LimitRejected only `pulsePos` is
// emptied; on TooFewPulses the short pulse lists stay, rpmScaleMax is 0 and
// lastPulse keeps N; on Analysed lastPulse is the last pulse's index.
AnalysisResult AnalyseRecording(MeasurementState& state, const AnalysisInputs& inputs,
                                const AnalysisProgress& progress = {});

}  // namespace ventrolla
