#pragma once
// What the main window (or the batch command) holds for the speed curve: the
// two range markers, the "Expert" box, the number of points typed into `Text1`,
// the fitting method of `Combo2`, and `pointCount`, the number of control
// points last built. Texts are kept exactly as typed; the engine reads the
// number at their start.

#include "curve/SpeedChartGeometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventrolla {

// The entries of `Combo2`, by list index.
enum class FitMethod : int {
    CubicSpline = 0,    // "C Spline"
    TensionSpline = 1,  // "T Spline"
    BSpline = 2,        // "B Spline"
    Bezier = 3,         // "Bezier"
};

// The text the list shows for a method ("C Spline", "T Spline", "B Spline", "Bezier").
std::string_view FitMethodName(FitMethod method);

// The method whose list text is `name` (exact, as the list shows it), or nothing.
std::optional<FitMethod> FitMethodFromName(std::string_view name);

struct CurveInputs {
    double startMarkerLeft = kStartMarkerDefaultLeft;  // `limit1` left edge, twips
    double endMarkerLeft = kEndMarkerDefaultLeft;      // `limit2` left edge, twips
    bool expert = false;                               // `Check3`
    // `Text1`. Outside Expert mode every rebuild of the points overwrites it
    // with the number of points it computed; the window shows it back.
    std::string pointsText = "7";
    FitMethod method = FitMethod::BSpline;             // `Combo2`
    int16_t pointCount = 0;                            // written by BuildControlPoints
    SpeedChartGeometry chart;                          // the chart `pct`
};

// A change of `Text1` in Expert mode rebuilds the points only for a number
// above 5 and below 50.
bool PointsTextStartsRebuild(std::string_view text);

}  // namespace ventrolla
