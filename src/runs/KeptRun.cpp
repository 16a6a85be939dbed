/*
 * Fills and compares the plain run records. TakeMeasurement copies a finished measurement's path,
 * control points, curves and maxima into a KeptRun. SameCar and IsCarBox decide what belongs to a
 * car by walking the box tables kVehicleBoxes and kModelBoxes. KeepPulls writes the physical
 * model's pull choice, its directions and the pulls found into a run's extra boxes as text. The
 * functions share no state and need no order of calls.
 */
#include "runs/KeptRun.h"

#include <cstdio>

namespace ventrolla {

void TakeMeasurement(const MeasurementState& state, KeptRun& run)
{
    run.recordingPath = state.recordingPath;
    run.controlPoints = state.controlPoints;
    // Reset first, so bands and wheel power left from a run held earlier in `run` stay empty when
    // the classic model gave none.
    run.curves = RunCurves{};
    run.curves.rpm = state.resultRpm;
    run.curves.power = state.powerValues;
    run.curves.torque = state.torqueValues;
    if (state.physicalModel) {
        run.curves.powerLow = state.powerLow;
        run.curves.powerHigh = state.powerHigh;
        run.curves.torqueLow = state.torqueLow;
        run.curves.torqueHigh = state.torqueHigh;
        run.curves.wheelPower = state.wheelPowerValues;
    }
    // The physical model's maxima keep their one decimal, as the batch
    // command keeps them: the same run is stored alike by both.
    run.maxPower = state.physicalModel ? state.physicalMaxPower : state.maxPower;
    run.maxPowerRpm = state.physicalModel ? state.physicalMaxPowerRpm : state.maxPowerRpm;
    run.maxTorque = state.physicalModel ? state.physicalMaxTorque : state.maxTorque;
    run.maxTorqueRpm = state.physicalModel ? state.physicalMaxTorqueRpm : state.maxTorqueRpm;
}

bool SameCar(const VehicleInputs& a, const VehicleInputs& b)
{
    // Only boxes the table marks as Car are compared, through member pointers into VehicleInputs,
    // so a box of any other kind never makes two cars differ.
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Car && a.*box.member != b.*box.member)
            return false;
    return a.unit == b.unit;
}

bool IsCarBox(const std::string& box)
{
    for (const ModelBox& row : kModelBoxes)
        if (row.kind == BoxKind::Car && box == row.key)
            return true;
    return false;
}

void KeepPulls(const PhysicsInputs& inputs, const PhysicsResult& result, std::map<std::string, std::string>& boxes)
{
    // A pull of 0 or less means every pull and is kept as the word "all"; pull 2 is kept as "2".
    boxes[kPullBox] = inputs.pull > 0 ? std::to_string(inputs.pull) : "all";
    boxes[kDirectionsBox] = inputs.directionsText;
    std::string lines;
    for (const PullSummary& p : result.pulls) {
        char line[200];
        // One line per pull, in the field order the header gives. A direction of 0 is written as
        // '-', and a line longer than 200 bytes is cut short by snprintf.
        std::snprintf(line, sizeof line, "%d;%.3f;%.3f;%.0f;%.0f;%c;%d;%.1f;%.1f\n", p.index, p.start, p.end,
                      p.rpmStart, p.rpmEnd, p.direction ? p.direction : '-', p.used ? 1 : 0, p.maxPower, p.maxTorque);
        lines += line;
    }
    boxes[kPullsBox] = lines;
}

}  // namespace ventrolla
