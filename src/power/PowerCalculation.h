#pragma once
// Engine power and torque from the fitted engine-speed curve of one
// full-throttle run in one gear: road speed from engine speed and the gearing,
// acceleration between neighbouring curve samples, mass, drag, transmission
// losses and an air-density correction, then a run-wide scaling.

#include "measurement/MeasurementState.h"
#include "power/VehicleInputs.h"

namespace ventrolla {

// Fills `powerValues` (in the chosen unit), `torqueValues` (Nm) and
// `resultRpm` for result samples k = 0..fittedLast − 2 (result k belongs to
// fitted sample k + 2), the four maxima and the three axis tops.
//
// Returns false when a step cannot be carried out (a ratio of 0, a pressure of
// 0, losses of 100 %, two samples at the same time, an engine speed of 0, no
// positive power, a value too large to hold). The calculation then ends at
// once: the lists keep what was computed so far, unscaled and in kW, the
// maxima hold the running first-pass values and the axis tops stay 0.
bool CalculatePower(MeasurementState& state, const VehicleInputs& vehicle);

// The run-wide scaling factor for M0, the highest first-pass power rounded to
// a whole number: runs above 57 are scaled down, runs below scaled up less
// steeply. Nothing for M0 = 0.
std::optional<double> RunScalingFactor(double m0);

}  // namespace ventrolla
