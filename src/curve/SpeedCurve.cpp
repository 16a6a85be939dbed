#include "curve/SpeedCurve.h"

#include "curve/Splines.h"
#include "measurement/Numeric.h"

#include <algorithm>
#include <optional>

namespace ventrolla {

FitMethod EffectiveFitMethod(const CurveInputs& inputs)
{
    return inputs.expert ? inputs.method : FitMethod::BSpline;
}

int32_t BSplineOrderFor(int pointCount)
{
    return static_cast<int32_t>(RoundHalfEven(pointCount / 1.1));
}

int32_t TensionFor(int pointCount)
{
    return static_cast<int32_t>(RoundHalfEven(pointCount / 0.3));
}

void FitSpeedCurve(MeasurementState& state, const CurveInputs& inputs)
{
    state.fittedCurve.assign(kFittedSampleLast + 1, ChartPoint{});
    switch (EffectiveFitMethod(inputs)) {
    case FitMethod::CubicSpline:
        FitCubicSpline(state.controlPoints, state.fittedCurve);
        break;
    case FitMethod::TensionSpline:
        FitTensionSpline(state.controlPoints, TensionFor(inputs.pointCount), state.fittedCurve);
        break;
    case FitMethod::BSpline:
        FitBSpline(state.controlPoints, BSplineOrderFor(inputs.pointCount), state.fittedCurve);
        break;
    case FitMethod::Bezier:
        FitBezier(state.controlPoints, state.bezierCache, state.fittedCurve);
        break;
    }

    const size_t pulses = std::min(static_cast<size_t>(std::max(state.pulseCount, 0)), state.pulseTime.size());
    const std::optional<double> lastTime =
        pulses > 0 ? std::optional<double>(state.pulseTime[pulses - 1]) : std::nullopt;
    const double width = inputs.chart.scaleWidth;
    const double height = inputs.chart.scaleHeight;

    state.fittedTime.assign(state.fittedCurve.size(), 0.0f);
    state.fittedRpm.assign(state.fittedCurve.size(), 0.0f);
    for (size_t s = 0; s < state.fittedCurve.size(); ++s) {
        const ChartPoint& p = state.fittedCurve[s];
        // A conversion that cannot be made leaves the new entry at 0.
        if (lastTime) {
            if (const auto q = CheckedDivide(p.x, width))
                if (const auto t = ToSingle(*q * *lastTime))
                    state.fittedTime[s] = *t;
        }
        if (const auto q = CheckedDivide(height - p.y, height))
            if (const auto rpm = ToSingle(*q * state.rpmScaleMax))
                state.fittedRpm[s] = *rpm;
    }
    state.fittedLast = static_cast<int>(state.fittedCurve.size()) - 1;
}

}  // namespace ventrolla
