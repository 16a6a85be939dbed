/*
 * Shades each pull span over the full height of the speed chart, mapping recording time to pixels
 * as the chart's scale width times t over the last pulse time. Each span gets an edge line on both
 * sides and a label made of the translated pull word and its number. The caller's scale mode and
 * fore colour are restored at the end.
 */
#include "draw/PullSpans.h"

#include <algorithm>
#include <cmath>

namespace ventrolla {

void DrawPullSpans(Picture& pct, const std::vector<PullSpan>& spans, double lastPulseTime,
                   const SpeedChartGeometry& chart, const std::function<std::string(const std::string&)>& localize)
{
    // A zero, negative or NaN last pulse time would make the time-to-pixel division meaningless,
    // so nothing is drawn.
    if (!(lastPulseTime > 0.0))
        return;
    const ScaleMode scale = pct.Scale();
    pct.SetScale(ScaleMode::Pixels);
    const double height = pct.ScaleHeight();
    const auto x = [&](double t) { return chart.scaleWidth * t / lastPulseTime; };
    const std::string word = localize ? localize(kPullWord) : std::string(kPullWord);
    const QRgb usedColor = Rgb(60, 170, 90), leftOutColor = Rgb(150, 150, 150);
    const QRgb fore = pct.ForeColor();
    for (const PullSpan& s : spans) {
        // At least one pixel wide: a pull starting and ending at 2.0 s gets b = a + 1, so it still
        // shows.
        const double a = x(s.start), b = std::max(x(s.end), a + 1.0);
        const QRgb color = s.used ? usedColor : leftOutColor;
        pct.Shade(a, 0.0, b, height, color, 40);
        pct.Line(a, 0.0, a, height - 1.0, color);
        pct.Line(b, 0.0, b, height - 1.0, color);
        pct.SetForeColor(s.used ? Rgb(20, 100, 40) : Rgb(90, 90, 90));
        pct.TextOut(a + 3.0, 2.0, word + " " + std::to_string(s.index));
    }
    pct.SetForeColor(fore);
    pct.SetScale(scale);
}

}  // namespace ventrolla
