#pragma once
// What the run library keeps of one measured run, and what it lists. Plain
// data, no Qt: the windows, the batch command and the tests fill and read
// these structs; RunLibrary.h stores them.
//
// A kept run holds enough to draw it again without its recording (the result
// curves and maxima) and to analyse it again the same way when the recording
// is still there (every box text, the markers, the Expert state, the control
// points, the model and correction).

#include "analysis/SignalLimits.h"
#include "curve/CurveInputs.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"
#include "power/VehicleInputs.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ventrolla {

// The result curves, sample by sample (the same length each, rising engine
// speed as the calculation gives them). A band or the wheel power is empty
// when the calculation gave none.
struct RunCurves {
    std::vector<float> rpm;
    std::vector<float> power;   // in the run's unit
    std::vector<float> torque;  // Nm
    std::vector<float> powerLow, powerHigh;
    std::vector<float> torqueLow, torqueHigh;
    std::vector<float> wheelPower;
};

struct KeptRun {
    int64_t id = 0;              // given by the library when the run is kept; never reused
    std::string name;            // must not be empty
    std::string note;
    std::string keptAt;          // UTC, ISO 8601 ("2026-12-13T04:45:00Z"); the library fills it when empty
    std::string recordingPath;   // absolute path of the recording
    std::string recordingSha256; // lower-case hex of the recording's bytes (FileSha256 in RecordingHash.h)
    std::string vehicleName;     // the vehicle profile the boxes came from; empty when none

    // The boxes as typed.
    VehicleInputs vehicle;                 // vehicle boxes and the power unit
    SignalSettings signal;                 // peak / rest / samples, TTL, invert
    std::string pulsesPerRevText = "2";    // "Impulzů za otáčku:"
    CurveInputs curve;                     // markers, Expert, points, method, chart geometry
    std::vector<ChartPoint> controlPoints; // the speed curve's control points (dragged ones included)
    // Boxes beyond those above (e.g. the physical model's rolling resistance),
    // by a name the caller chooses; kept and given back as they are.
    std::map<std::string, std::string> otherBoxes;

    std::string model;       // calculation model, e.g. "classic", "physical"
    std::string correction;  // e.g. "none", "sae-j1349"

    RunCurves curves;
    double maxPower = 0.0, maxPowerRpm = 0.0;
    double maxTorque = 0.0, maxTorqueRpm = 0.0;

    std::string programVersion;  // the library fills in its own when empty
};

// One line of the runs table.
struct RunSummary {
    int64_t id = 0;
    std::string name;
    std::string note;
    std::string vehicleName;
    std::string keptAt;
    std::string deletedAt;  // UTC, ISO 8601, for a deleted run; empty otherwise
    std::string model;
    std::string correction;
    std::string unit;  // "kW", "HP", "PS"
    double maxPower = 0.0, maxPowerRpm = 0.0;
    double maxTorque = 0.0, maxTorqueRpm = 0.0;
};

// A named car: the vehicle boxes (the unit included), the pulses per
// revolution and the physical model's car boxes (rolling resistance,
// rotating-mass factor). Never the air: the temperature, pressure and
// humidity belong to the day of a run, so `vehicle.txtteplota` and
// `vehicle.txttlak` are neither kept nor read back (they hold the defaults)
// and the humidity box is dropped from `otherBoxes`.
struct VehicleProfile {
    std::string name;  // must not be empty; saving replaces a profile of the same name
    VehicleInputs vehicle;
    // kRollingResistanceBox and kInertiaFactorBox; a box missing here is left
    // as it is on loading, an empty one means the model's default.
    std::map<std::string, std::string> otherBoxes;
    std::string savedAt;  // UTC, ISO 8601; filled by the library
    // "Impulzů za otáčku:"; empty for a profile kept before it was held (then
    // loading leaves the box as it is).
    std::string pulsesPerRevText;
};

// The same car: every vehicle box but the air (temperature, pressure), and the unit.
bool SameCar(const VehicleInputs& a, const VehicleInputs& b);
// Whether `box` of otherBoxes belongs to a vehicle profile (the model's car boxes).
bool IsCarBox(const std::string& box);

// The names under which the physical model's own boxes are kept in
// `otherBoxes` (by the window and the batch command alike): their keys in kModelBoxes.
inline constexpr const char* kRollingResistanceBox = ModelBoxKey(&PhysicsInputs::rollingResistanceText);
inline constexpr const char* kInertiaFactorBox = ModelBoxKey(&PhysicsInputs::inertiaFactorText);
inline constexpr const char* kHumidityBox = ModelBoxKey(&PhysicsInputs::humidityText);
// The physical model's choice of pull ("all" or its number), the directions
// as typed, and the pulls found, one line each:
// "index;start s;end s;rpmStart;rpmEnd;direction (a, b or -);used (1/0);maxPower;maxTorque".
inline constexpr const char* kPullBox = "pull";
inline constexpr const char* kDirectionsBox = "directions";
inline constexpr const char* kPullsBox = "pulls";

// Writes the three above into `boxes`, so a run kept today is compared a
// month later with the same pulls, choice and directions.
void KeepPulls(const PhysicsInputs& inputs, const PhysicsResult& result, std::map<std::string, std::string>& boxes);

// Copies what the measurement record holds of a run into `run`: the
// recording's path, the control points, the result curves (engine speed,
// power, torque; with the physical model also its bands and wheel power) and
// maxima. The boxes, the model, names and the hash are the caller's to fill.
void TakeMeasurement(const MeasurementState& state, KeptRun& run);

}  // namespace ventrolla
