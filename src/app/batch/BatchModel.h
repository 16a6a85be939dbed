#pragma once
// The batch command's options of the calculation: the classic calculation
// (the default) or the physical model, its correction standard and boxes,
// and the stretch in seconds of recording time; and what --json adds.

#include "curve/SpeedChartGeometry.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"

#include <optional>
#include <string>
#include <vector>

namespace ventrolla {

extern const char* const kModelHelp;

struct BatchModelOptions {
    bool physical = false;
    PhysicsInputs inputs;
    std::optional<double> from, to;  // --from, --to: seconds of recording time
};

// Takes --model, --correction, --rolling-resistance, --inertia-factor,
// --humidity, --pull, --directions, --from and --to (each "--name VALUE" or "--name=VALUE") out of
// the arguments after "analyse". Returns a usage problem, or "" when fine.
std::string TakeModelOptions(std::vector<std::string>& args, BatchModelOptions& options);

// The left edge (twips) of the marker that stands for `seconds` in a run
// whose last pulse is at `lastPulseTime`, placed as a click on the speed
// chart places it: on a whole pixel of the chart, the nearest one (halves
// away from the chart's left edge), held within the chart's 508 pixels.
double MarkerLeftForTime(double seconds, double lastPulseTime, const SpeedChartGeometry& chart = {});

// The keys --json adds after the classic ones, each preceded by a comma:
// model, correction, correctionFactor, pullStart, pullEnd, resultRpm,
// wheelPowerValues, powerLow, powerHigh, torqueLow, torqueHigh. With the
// classic calculation correction and correctionFactor are null, the pull is
// the markers' stretch `classicFrom`..`classicTo` and the physical model's
// own arrays are empty.
std::string ModelJson(const MeasurementState& state, const BatchModelOptions& options, double classicFrom,
                      double classicTo);

// What --json adds for the physical model after ModelJson's keys, each
// preceded by a comma: pulls, repeatability, gradeEstimate.
std::string PullsJson(const PhysicsResult& result);

// --summary's line per pull, when there are several ("" for one).
std::string PullSummaryLines(const PhysicsResult& result, std::string_view unit);

// A number with one decimal in the C locale, e.g. "75.3".
std::string OneDecimalText(double value);

// The option that fills the box a failed physical model names, as " (--gear)".
std::string OptionOfPhysicsBox(PhysicsFailure failure);

}  // namespace ventrolla
