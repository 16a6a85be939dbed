/*
 * Draws the pulse view's bars from a chosen first pulse, scaling each pulse's engine speed against
 * the record's engine-speed axis top, then ANDs the saved grid over them. Drawing happens in
 * twips, and the previous scale is restored before the combine.
 */
#include "draw/PulseView.h"

#include "analysis/ColumnMap.h"
#include "measurement/Numeric.h"

#include <optional>

namespace ventrolla {

namespace {

constexpr size_t kFewestEntries = 51;  // an analysis result exists
constexpr double kBarStepTwips = 75.0;  // 5 pixels
constexpr double kBarWidthTwips = 30.0; // 2 pixels

}  // namespace

void DrawPulsePanel(Picture& pct4, const Picture& pcttmp2, const MeasurementState& state, int first,
                    double cursorOffsetTwips, double speedChartHeightTwips)
{
    if (state.pulseRpm.size() < kFewestEntries)
        return;
    pct4.Clear();
    // When no pulse lies under the cursor (a negative result), the view starts at pulse 0.
    if (first == 0) {
        const int pulse = PulseAtColumn(state, cursorOffsetTwips);
        if (pulse >= 0)
            first = pulse;
    }

    const ScaleMode scale = pct4.Scale();
    pct4.SetScale(ScaleMode::Twips);
    const double w = pct4.ScaleWidth();
    const double h = pct4.ScaleHeight();
    // This is empty when the axis top can't divide. Every bar is then skipped, but the view is
    // still cleared and combined with the grid.
    const std::optional<double> twipsPerRpm = CheckedDivide(h, state.rpmScaleMax);
    const long long bars = static_cast<long long>(w / kBarStepTwips);
    const long long count = static_cast<long long>(state.pulseRpm.size());
    // Draws bars + 1 pulses from first. For example, 1500 twips wide gives 1500 / 75 = 20, so
    // pulses first to first + 20 are drawn. Indices outside the record are skipped.
    for (long long i = first; i <= first + bars; ++i) {
        if (i < 0 || i >= count || !twipsPerRpm)
            continue;
        const double x = static_cast<double>(i - first) * kBarStepTwips;
        const double y = h - *twipsPerRpm * state.pulseRpm[static_cast<size_t>(i)];
        // A pulse with no validity entry counts as invalid and is drawn red.
        const bool valid = static_cast<size_t>(i) < state.pulseValid.size() && state.pulseValid[static_cast<size_t>(i)];
        pct4.Box(x, speedChartHeightTwips, x + kBarWidthTwips, y, valid ? kValidPulseColor : kInvalidPulseColor, true);
    }
    pct4.SetScale(scale);
    pct4.AndCombine(pcttmp2);
}

}  // namespace ventrolla
