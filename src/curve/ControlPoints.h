#pragma once
// The control points of the engine-speed curve: the valid pulses between the
// two range markers averaged into a few points in pixels of the speed chart.

#include "curve/CurveInputs.h"
#include "measurement/MeasurementState.h"

namespace ventrolla {

// Rebuilds `controlPoints` and `inputs.pointCount` from the pulses between the
// markers. Outside Expert mode it first writes the number of points, one for
// about every 0.2 s of the stretch, into `inputs.pointsText`. Fills
// `workValues` for each point's trimmed mean. It neither fits nor recomputes;
// the callers do (see power/Recompute.h).
void BuildControlPoints(MeasurementState& state, CurveInputs& inputs);

// Index of the first control point whose distance from (x, y) is below 5
// pixels in both directions, or -1; always -1 outside Expert mode or without
// points.
int FindControlPoint(const MeasurementState& state, const CurveInputs& inputs, double x, double y);

}  // namespace ventrolla
