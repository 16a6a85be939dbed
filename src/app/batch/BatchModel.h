#pragma once
// The batch command's options of the calculation: the classic calculation
// (the default) or the physical model, its correction standard and boxes,
// and the stretch in seconds of recording time; and what --json adds.

#include "app/batch/CommandLine.h"
#include "app/batch/JsonWriter.h"
#include "curve/SpeedChartGeometry.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"

#include <optional>
#include <string>
#include <vector>

namespace ventrolla {

// The --help lines of the options below.
std::string ModelHelp();

struct BatchModelOptions {
    bool physical = false;
    PhysicsInputs inputs;
    std::optional<double> from, to;  // --from, --to: seconds of recording time
};

// Adds --model, --correction, the model's boxes (ModelBoxes.h), --pull,
// --directions, --from and --to to analyse's command line.
void AddModelOptions(CommandLine& line, BatchModelOptions& options);

// The usage problem of a combination of them once all are read ("" when
// fine); `markersGiven`: --start-marker or --end-marker was given.
std::string CheckModelOptions(const BatchModelOptions& options, bool markersGiven);

// The left edge (twips) of the marker that stands for `seconds` in a run
// whose last pulse is at `lastPulseTime`, placed as a click on the speed
// chart places it: on a whole pixel of the chart, the nearest one (halves
// away from the chart's left edge), held within the chart's 508 pixels.
double MarkerLeftForTime(double seconds, double lastPulseTime, const SpeedChartGeometry& chart = {});

// The keys --json adds after the classic ones: model, correction,
// correctionFactor, pullStart, pullEnd, resultRpm, wheelPowerValues,
// powerLow, powerHigh, torqueLow, torqueHigh. With the classic calculation
// correction and correctionFactor are null, the pull is the markers' stretch
// `classicFrom`..`classicTo` and the physical model's own arrays are empty.
void AddModelJson(Json& object, const MeasurementState& state, const BatchModelOptions& options, double classicFrom,
                  double classicTo);

// What --json adds for the physical model after AddModelJson's keys: pulls,
// repeatability, gradeEstimate.
void AddPullsJson(Json& object, const PhysicsResult& result);

// --summary's line per pull, when there are several ("" for one).
std::string PullSummaryLines(const PhysicsResult& result, std::string_view unit);

// The batch command's option of a vehicle box or a model box.
std::string OptionOf(std::string VehicleInputs::*member);
std::string OptionOf(std::string PhysicsInputs::*member);

// The option that fills the box a failed physical model names, as " (--gear)".
std::string OptionOfPhysicsBox(PhysicsFailure failure);

}  // namespace ventrolla
