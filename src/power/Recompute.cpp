#include "power/Recompute.h"

#include "curve/ControlPoints.h"
#include "curve/SpeedCurve.h"
#include "power/PowerCalculation.h"

namespace ventrolla {

bool RecomputeAll(MeasurementState& state, CurveInputs& curve, const VehicleInputs& vehicle)
{
    curve.pointCount = 0;
    return RecomputeAfterMarkerChange(state, curve, vehicle);
}

bool RecomputeAfterMarkerChange(MeasurementState& state, CurveInputs& curve, const VehicleInputs& vehicle)
{
    BuildControlPoints(state, curve);
    return RecomputeAfterFitChange(state, curve, vehicle);
}

bool RecomputeAfterFitChange(MeasurementState& state, const CurveInputs& curve, const VehicleInputs& vehicle)
{
    FitSpeedCurve(state, curve);
    return RecomputeAfterVehicleChange(state, vehicle);
}

bool RecomputeAfterVehicleChange(MeasurementState& state, const VehicleInputs& vehicle)
{
    return CalculatePower(state, vehicle);
}

}  // namespace ventrolla
