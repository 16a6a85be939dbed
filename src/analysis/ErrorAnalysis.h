#pragma once
// Marking each pulse valid or not against a robust local average, and the
// engine-speed scale of the speed chart.

#include "measurement/MeasurementState.h"
#include "measurement/Progress.h"

namespace ventrolla {

// Half the width of the window of neighbours a pulse is compared with.
inline constexpr int kErrorWindowReach = 12;

// For every pulse but the last: valid when its speed differs by less than one
// fifth from the trimmed mean of the speeds of pulses d - 12 to d + 12 (those
// that exist). Raises rpmScaleMax to the highest valid speed.
void AnalyseErrors(MeasurementState& state, const ProgressFn& progress = {});

// The top of the speed chart: 1000 × nearest((highest + 1000) / 1000), the
// quotient in single precision, halves to even (5499 -> 6000, 6500 -> 8000).
float RpmScaleTop(float highestValidRpm);

}  // namespace ventrolla
