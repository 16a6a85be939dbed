#pragma once
// The "[ Impulzy ]" view `pct4`: the speeds of consecutive pulses as bars,
// green for pulses that passed the error analysis and red for the others.

#include "draw/Picture.h"
#include "draw/PictureAreas.h"
#include "measurement/MeasurementState.h"

namespace ventrolla {

inline constexpr QRgb kValidPulseColor = Rgb(0, 255, 0);
inline constexpr QRgb kInvalidPulseColor = Rgb(255, 0, 0);

// Draws the pulse view: from pulse `first` on (0: the pulse under the cursor
// line), one bar every 5 pixels, green for valid pulses, red for the others,
// rising from the bottom edge to the pulse's speed; then ANDs the saved grid
// `pcttmp2` over it so the grid lines show through. Does nothing before an
// analysis result exists (fewer than 51 pulse entries).
// `speedChartHeightTwips` is the height of the speed chart, where the bars'
// lower corners lie (below the pulse view's bottom edge).
void DrawPulsePanel(Picture& pct4, const Picture& pcttmp2, const MeasurementState& state, int first,
                    double cursorOffsetTwips, double speedChartHeightTwips = kSpeedChartArea.heightTwips);

}  // namespace ventrolla
