#include "curve/ControlPoints.h"

#include "analysis/TrimmedMean.h"
#include "measurement/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace ventrolla {

namespace {

// Pulses on either side of a point whose valid speeds are averaged into it.
constexpr int kWindowHalf = 24;
// The most points `pointCount` (a 16-bit count) can hold.
constexpr int kMaxPoints = 32767;

}  // namespace

void BuildControlPoints(MeasurementState& state, CurveInputs& inputs)
{
    state.controlPoints.assign(1, ChartPoint{});
    inputs.pointCount = 0;

    const size_t pulses = std::min({static_cast<size_t>(std::max(state.pulseCount, 0)), state.pulseTime.size(),
                                    state.pulseRpm.size(), state.pulseValid.size()});
    // The time of the last pulse spans the chart; without pulses the markers
    // stand for no time and no point is made.
    const double lastTime = pulses > 0 ? static_cast<double>(state.pulseTime[pulses - 1]) : 0.0;

    double start = MarkerTime(inputs.startMarkerLeft, lastTime, inputs.chart);
    double end = MarkerTime(inputs.endMarkerLeft, lastTime, inputs.chart);
    if (end < start)
        std::swap(start, end);
    const double stretch = end - start;

    if (!inputs.expert) {
        if (const auto n = ToInt32(stretch / 0.2))
            inputs.pointsText = std::to_string(*n);
    }

    const double wanted = NumberAtStart(inputs.pointsText);
    const double step = CheckedDivide(stretch, wanted - 1.0).value_or(0.0);

    const double width = inputs.chart.scaleWidth;
    const double height = inputs.chart.scaleHeight;
    // A failing conversion keeps the value of the point before, as a skipped
    // statement would.
    const std::optional<double> xPerSecond = CheckedDivide(width, lastTime);
    const std::optional<float> yPerRpm = [&]() -> std::optional<float> {
        if (const auto r = CheckedDivide(height, state.rpmScaleMax))
            return ToSingle(*r);
        return std::nullopt;
    }();
    double x = 0.0;
    double y = 0.0;

    double offset = 0.0;
    for (size_t i = 0; i < pulses; ++i) {
        const double t = state.pulseTime[i];
        if (t >= start && t > start + offset) {
            state.workValues.clear();
            const ptrdiff_t first = static_cast<ptrdiff_t>(i) - kWindowHalf;
            const ptrdiff_t last = static_cast<ptrdiff_t>(i) + kWindowHalf;
            for (ptrdiff_t j = std::max<ptrdiff_t>(first, 0);
                 j <= std::min<ptrdiff_t>(last, static_cast<ptrdiff_t>(pulses) - 1); ++j) {
                if (state.pulseValid[static_cast<size_t>(j)])
                    state.workValues.push_back(state.pulseRpm[static_cast<size_t>(j)]);
            }
            const double speed = state.workValues.empty() ? 0.0 : TrimmedMean(state.workValues);

            if (xPerSecond) {
                if (const auto xs = ToSingle(*xPerSecond * t))
                    x = RoundHalfEven(static_cast<double>(*xs));
            }
            if (yPerRpm) {
                const double yNew = height - speed * static_cast<double>(*yPerRpm);
                if (std::isfinite(yNew))
                    y = yNew;
            }

            if (inputs.pointCount < kMaxPoints) {
                if (inputs.pointCount == 0)
                    state.controlPoints[0] = ChartPoint{x, y};
                else
                    state.controlPoints.push_back(ChartPoint{x, y});
                ++inputs.pointCount;
            }
            offset += step;
        }
        if (t > end)
            break;
    }
}

int FindControlPoint(const MeasurementState& state, const CurveInputs& inputs, double x, double y)
{
    if (!inputs.expert || inputs.pointCount <= 0)
        return -1;
    const size_t count = std::min(static_cast<size_t>(inputs.pointCount), state.controlPoints.size());
    for (size_t k = 0; k < count; ++k) {
        const ChartPoint& p = state.controlPoints[k];
        if (std::abs(x - p.x) < 5.0 && std::abs(y - p.y) < 5.0)
            return static_cast<int>(k);
    }
    return -1;
}

}  // namespace ventrolla
