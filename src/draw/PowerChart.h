#pragma once
// The power chart: power (red) and torque (green) against engine speed, with
// a dotted grid, axis numbers, the program's name and version, and the two
// maxima. Drawn on the small chart `pct2` or, while the enlarged view is
// open, on `pct22`.

#include "draw/Picture.h"
#include "measurement/MeasurementState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

// Passes a Czech text through the translator (identity when none is given).
using LocalizeFn = std::function<std::string(const std::string&)>;

inline constexpr QRgb kRpmGridColor = Rgb(192, 192, 192);
inline constexpr QRgb kRpmTextColor = Rgb(64, 64, 64);
inline constexpr QRgb kTorqueGridColor = Rgb(192, 255, 192);
inline constexpr QRgb kTorqueTextColor = Rgb(64, 192, 64);
inline constexpr QRgb kPowerGridColor = Rgb(255, 192, 192);
inline constexpr QRgb kPowerTextColor = Rgb(255, 64, 64);
inline constexpr QRgb kPowerCurveColor = Rgb(212, 0, 0);
inline constexpr QRgb kTorqueCurveColor = Rgb(0, 212, 0);
inline constexpr QRgb kMaxPowerColor = Rgb(255, 0, 0);
inline constexpr QRgb kMaxTorqueColor = Rgb(0, 192, 0);
inline constexpr QRgb kFailureReasonColor = Rgb(160, 0, 0);

// Grid steps for the axis tops: engine speed 8000 -> 1000, 10000 -> 2000;
// torque 120 -> 20, 250 -> 50; power 100 -> 10, 120 -> 25.
double RpmGridStep(double top);
double TorqueGridStep(double top);
double PowerGridStep(double top);

// "Helvorant Quorix " and the program's version.
std::string ChartCreditText();

// The grid with its numbers and the credit line, over whatever the target
// shows (it does not clear). Leaves the target in pixel scale, solid lines.
void DrawPowerChartFrame(Picture& target, double powerTop, double torqueTop, double rpmTop);

// Clears the target to white, draws the frame for the record's axis tops and
// the power and torque curves.
void DrawPowerCurves(Picture& target, const MeasurementState& state);

// The two maximum labels, bold: power in red near the top right, torque in
// green near the top left. `unitText` is the unit chosen ("kW", "HP", "PS").
void DrawMaximumLabels(Picture& target, const MeasurementState& state, std::string_view unitText,
                       const LocalizeFn& localize = {});

// Why the calculation could not finish, one line under the other (already
// translated), each centred across the target below the maximum labels, in
// dark red. Nothing for no lines.
void DrawFailureReason(Picture& target, const std::vector<std::string>& lines);

// The physical model's additions, each drawn only when the record holds it
// (nothing with the classic calculation's results):
//   the bands of the power and the torque curve, light fills behind the grid
//   and the curves (DrawPowerCurves draws them);
//   the maximum labels, each where no curve or band runs, near its usual
//   corner;
//   a block with the correction standard and its factor and what the bands
//   are ("pásmo: 95 % nejistota"), and under it, in dark red, the warning of
//   implausible jumps of engine speed with the time and engine speed of each
//   (at most three), each block where no curve, band, number or label lies
//   (under the maximum labels when the chart has no such room).
inline constexpr QRgb kPowerBandColor = Rgb(255, 218, 218);
inline constexpr QRgb kTorqueBandColor = Rgb(208, 242, 208);
// ± two standard deviations: about 95 % of the measurement's uncertainty.
inline constexpr std::string_view kBandCaption = "pásmo: 95 % nejistota";
inline constexpr QRgb kModelNoteColor = Rgb(64, 64, 64);
void DrawPowerBand(Picture& target, const MeasurementState& state);
void DrawModelNotes(Picture& target, const MeasurementState& state, const LocalizeFn& localize = {});

// The whole chart as a recomputation leaves it: curves, then labels (and
// the physical model's notes).
void DrawPowerChart(Picture& target, const MeasurementState& state, std::string_view unitText,
                    const LocalizeFn& localize = {});

}  // namespace ventrolla
