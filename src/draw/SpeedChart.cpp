/*
 * Draws the engine-speed grid on the speed chart and the pulse view, the chart's seconds grid and
 * speed spread, and the fitted speed curve. DrawSpeedGrid clears both pictures, so
 * DrawSpeedChartBackground has to come after it. SaveChartBackgrounds then copies the finished
 * pictures. DrawSpeedCurve starts each redraw by copying the saved background back over pct, so
 * curves and markers from earlier redraws are erased instead of piling up.
 */
#include "draw/SpeedChart.h"

#include "draw/NumberText.h"
#include "measurement/Numeric.h"

#include <cmath>
#include <optional>
#include <string>

namespace ventrolla {

namespace {

// More grid lines than this cannot be told apart on any chart; a top so
// large (a nonsense pulses-per-revolution value) draws only these.
constexpr int kMaxSpeedGridLines = 10000;

void DrawGrid(Picture& p, double top, QRgb color)
{
    const double w = p.ScaleWidth();
    const double h = p.ScaleHeight();
    const std::optional<double> lines = CheckedDivide(top, 1000.0);
    if (!lines)
        return;
    p.SetForeColor(color);
    for (int i = 1; i <= *lines && i <= kMaxSpeedGridLines; ++i) {
        // The line's distance from the bottom in twips. For example, with top 5000 and h 3000, i =
        // 1 gives step 600 and y 2400, and i = 5 gives y 0, the top edge.
        const std::optional<double> step = CheckedDivide(1000.0 * i * h, top);
        if (!step)
            continue;
        const double y = h - *step;
        p.Line(0.0, y, w, y, color);
        // The label's y is given to TextOut divided by kTwipsPerPixel, while the line itself uses
        // twips.
        p.TextOut(5.0, y / Picture::kTwipsPerPixel, ChartNumberText(1000.0 * i));
    }
}

}  // namespace

void DrawSpeedGrid(Picture& pct, Picture& pct4, double top)
{
    pct.Clear();
    pct.SetScale(ScaleMode::Twips);
    pct.SetLineStyle(LineStyle::Dotted);
    DrawGrid(pct, top, kSpeedGridColor);
    pct.SetScale(ScaleMode::Pixels);

    pct4.Clear();
    // pct4's own scale and style are saved and put back after drawing. pct, by contrast, is left
    // in pixel scale with a solid line.
    const ScaleMode pulseScale = pct4.Scale();
    const LineStyle pulseStyle = pct4.Style();
    pct4.SetScale(ScaleMode::Twips);
    pct4.SetLineStyle(LineStyle::Solid);
    DrawGrid(pct4, top, kPulseGridColor);
    pct4.SetScale(pulseScale);
    pct4.SetLineStyle(pulseStyle);

    pct.SetLineStyle(LineStyle::Solid);
}

void DrawSpeedChartBackground(Picture& pct, const SpeedChartBackground& background)
{
    pct.SetScale(ScaleMode::Twips);
    const double h = pct.ScaleHeight();
    pct.SetLineStyle(LineStyle::Dotted);
    for (const double x : background.secondLines)
        pct.Line(x, h, x, 0.0, kSecondsGridColor);
    pct.SetLineStyle(LineStyle::Solid);
    for (const SpreadLine& line : background.spread) {
        pct.Line(line.x, h, line.x, line.pinkY, kSpreadHighColor);
        pct.Line(line.x, h, line.x, line.greenY, kSpreadLowColor);
    }
    pct.SetScale(ScaleMode::Pixels);
}

void SaveChartBackgrounds(const Picture& pct, const Picture& pct4, Picture& pcttmp, Picture& pcttmp2)
{
    pcttmp.CopyAll(pct);
    pcttmp2.CopyAll(pct4);
}

void DrawSpeedCurve(Picture& pct, const Picture& pcttmp, const MeasurementState& state, bool expert)
{
    // Copying the saved background first erases the curve and markers from the previous redraw.
    pct.CopyAll(pcttmp);
    const ScaleMode scale = pct.Scale();
    pct.SetScale(ScaleMode::Pixels);

    if (expert) {
        const auto& points = state.controlPoints;
        for (size_t k = 0; k < points.size(); ++k) {
            const ChartPoint& p = points[k];
            const std::string number = std::to_string(k + 1);
            pct.Circle(p.x, p.y, 2.0, kControlPointColor);
            // The number is printed at the circle's centre (with the blank a
            // printed positive number starts with), and written once more above it.
            pct.Print(" " + number);
            pct.TextOut(p.x - 4.0, p.y - 16.0, number);
        }
        pct.SetLineStyle(LineStyle::Dotted);
        for (size_t k = 0; k + 1 < points.size(); ++k)
            pct.Line(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y, Rgb(0, 0, 0));
        pct.SetLineStyle(LineStyle::Solid);
    }

    const auto& curve = state.fittedCurve;
    if (!curve.empty()) {
        // Puts the pen at the first sample so that the LineTo chain starts there. The first LineTo
        // goes to that same point.
        pct.SetPixel(curve[0].x, curve[0].y);
        for (const ChartPoint& s : curve)
            pct.LineTo(s.x, s.y, kSpeedCurveColor);
    }
    pct.SetScale(scale);
}

}  // namespace ventrolla
