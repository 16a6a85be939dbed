#pragma once
// The "[ Signal ]" view `Picture3`: the recording drawn one sample a pixel,
// and the places of the limit lines drawn across it.

#include "analysis/SignalLimits.h"
#include "draw/Picture.h"
#include "draw/PictureAreas.h"
#include "measurement/MeasurementState.h"

#include <optional>

namespace ventrolla {

inline constexpr QRgb kSignalTraceColor = Rgb(0, 0, 0);

// Draws the signal view on `picture3` (cleared to white), starting at sample
// `start`. Start 0 places the view at the pulse under the cursor line, which
// stands `cursorOffsetTwips` right of the speed chart's left edge.
// Returns the start used: `start` itself when it is not 0; when it is 0, the
// start found at the cursor line (to be kept in the view's tag), or nothing
// when no pulse is mapped there (the tag becomes "" and the view shows the
// store from its beginning).
std::optional<double> DrawSignalPanel(Picture& picture3, const MeasurementState& state, double start,
                                      bool invert, double cursorOffsetTwips);

// The places of the four limit lines and the width of the rest strip
// `podobu`, in twips of the frame that holds `Picture3`.
struct LimitBarPlacement {
    double hilimitTop = 0.0;   // red, peak limit
    double lolimitTop = 0.0;   // green, rest limit
    double hilimit2Top = 0.0;  // red, mirrored peak limit (alternating signal only)
    double lolimit2Top = 0.0;  // green, mirrored rest limit (alternating signal only)
    bool hilimitVisible = true;
    bool lolimitVisible = true;
    bool hilimit2Visible = true;
    bool lolimit2Visible = true;
    double podobuWidth = 0.0;  // N samples: N pixels
};

// `picture3Top` is the top of the view's area in the frame;
// `drawingHeightTwips` the height the trace is drawn in (the view's inner
// height, as DrawSignalPanel uses it). The boxes' texts are read as the
// numbers at their starts. A line that would lie outside the view's area
// (limits far out of range) is hidden and kept at the area's edge.
LimitBarPlacement PlaceLimitBars(const SignalSettings& settings, double picture3Top = 285.0,
                                 double drawingHeightTwips = kSignalViewArea.PixelHeight() * Picture::kTwipsPerPixel);

}  // namespace ventrolla
