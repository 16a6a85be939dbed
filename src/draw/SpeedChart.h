#pragma once
// The speed chart `pct` and the pulse view `pct4`: their engine-speed grids,
// the chart background after an analysis, the saved copies of both, and the
// fitted speed curve drawn over the saved background.

#include "analysis/ColumnMap.h"
#include "draw/Picture.h"
#include "measurement/MeasurementState.h"

namespace ventrolla {

inline constexpr QRgb kSpeedGridColor = Rgb(192, 192, 192);
inline constexpr QRgb kPulseGridColor = Rgb(128, 128, 128);
inline constexpr QRgb kSecondsGridColor = Rgb(192, 192, 192);
inline constexpr QRgb kSpreadHighColor = Rgb(255, 192, 192);
inline constexpr QRgb kSpreadLowColor = Rgb(192, 255, 192);
inline constexpr QRgb kSpeedCurveColor = Rgb(0, 0, 255);
inline constexpr QRgb kControlPointColor = Rgb(255, 0, 0);

// Clears `pct` and `pct4` and draws a line with its number every 1000 rev/min
// up to `top` (the engine speed of the top edge): dotted light grey on the
// speed chart, solid grey on the pulse view. `pct` is left in pixel scale.
void DrawSpeedGrid(Picture& pct, Picture& pct4, double top);

// Draws the seconds grid (dotted) and the per-column speed spread on `pct`,
// as the engine computed them for this chart's size in twips. `pct` is left
// in pixel scale.
void DrawSpeedChartBackground(Picture& pct, const SpeedChartBackground& background);

// Keeps plain copies of the finished backgrounds: `pct` into `pcttmp`, `pct4` into `pcttmp2`.
void SaveChartBackgrounds(const Picture& pct, const Picture& pct4, Picture& pcttmp, Picture& pcttmp2);

// The drawing part of the redraw: restores the saved background from
// `pcttmp`; in Expert mode marks the control points (red circles, their
// numbers, dotted black joins); then draws the blue curve through the 101
// samples of `fittedCurve`. Works in pixels of `pct`.
void DrawSpeedCurve(Picture& pct, const Picture& pcttmp, const MeasurementState& state, bool expert);

}  // namespace ventrolla
