#include "analysis/ColumnMap.h"

#include "measurement/Numeric.h"

#include <algorithm>
#include <optional>

namespace ventrolla {

namespace {

constexpr double kColumnTwips = 30.0;  // one 2-pixel column of the chart

}  // namespace

SpeedChartBackground BuildSpeedChartBackground(MeasurementState& state, double width, double height)
{
    SpeedChartBackground bg;
    const int last = state.pulseCount - 1;
    double t = 0.0;  // time of the last pulse; spans the chart's width
    if (last >= 0 && last < static_cast<int>(state.pulseTime.size()))
        t = state.pulseTime[last];
    const std::optional<double> twipsPerSecond = CheckedDivide(width, t);

    // 1. A dotted line at every whole second.
    if (twipsPerSecond) {
        for (double s = 0.0; s <= t; s += 1.0)
            bg.secondLines.push_back(*twipsPerSecond * s);
    }

    // 2. The curve is gone until it is fitted again; the column map starts anew.
    state.fittedLast = 0;
    state.columnPulse.assign(1, 0);

    // 3. The speed spread per column. A computation that fails keeps the
    //    previous value, as does every failing step of the analysis.
    const std::optional<double> twipsPerRpm = CheckedDivide(height, state.rpmScaleMax);
    double hi = 0.0;
    double lo = 9999.0;
    double x = 0.0;
    double y = 0.0;
    std::optional<double> previousX;
    const int pulses = std::min<int>(state.pulseCount, static_cast<int>(std::min(state.pulseTime.size(), state.pulseRpm.size())));
    for (int g = 1; g < pulses; ++g) {
        if (twipsPerSecond)
            x = kColumnTwips * RoundHalfEven(*twipsPerSecond * state.pulseTime[g] / kColumnTwips);
        if (twipsPerRpm)
            y = height - *twipsPerRpm * state.pulseRpm[g];

        if (previousX && x == *previousX) {
            if (y > hi)
                hi = y;
            if (y < lo)
                lo = y;
            continue;
        }

        const double column = x / kColumnTwips;
        // Times only grow, so x stays within the chart; the bound only guards the list's size.
        if (column >= 0.0 && column <= width / kColumnTwips + 1.0) {
            const size_t index = static_cast<size_t>(column);
            if (state.columnPulse.size() <= index)
                state.columnPulse.resize(index + 1, 0);
            if (const auto pulse = ToInt16(g))
                state.columnPulse[index] = *pulse;
        }
        if (hi == 0.0 && y > hi)
            hi = y;
        if (lo == 9999.0 && y < lo)
            lo = y;
        if (x > 0.0)
            bg.spread.push_back({x, lo, hi});
        hi = 0.0;
        lo = 9999.0;
        previousX = x;
    }
    return bg;
}

int PulseAtColumn(const MeasurementState& state, double offsetTwips)
{
    const double column = RoundHalfEven(offsetTwips / kColumnTwips);
    if (!(column >= 0.0) || column >= static_cast<double>(state.columnPulse.size()))
        return -1;
    return state.columnPulse[static_cast<size_t>(column)];
}

}  // namespace ventrolla
