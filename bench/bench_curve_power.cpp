// One recomputation as a drag step runs it: the fit of 101 samples from the
// control points, then the power calculation.
#include "curve/SpeedCurve.h"
#include "power/PowerCalculation.h"
#include "power/Recompute.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace ventrolla;

// A run of 8 s on the chart, the speed rising from about 2500 to 6500 rev/min
// (chart top 7000), with `points` control points spread over the stretch.
MeasurementState RunWithPoints(int points)
{
    MeasurementState s;
    s.pulseCount = 2;
    s.pulseTime = {0.0f, 8.0f};
    s.rpmScaleMax = 7000.0f;
    for (int k = 0; k < points; ++k) {
        const double share = points > 1 ? static_cast<double>(k) / (points - 1) : 0.0;
        const double x = std::nearbyint(30.0 + 440.0 * share);
        const double rpm = 2500.0 + 4000.0 * std::sqrt(share) + 40.0 * std::sin(7.0 * k);
        s.controlPoints.push_back({x, 252.0 - rpm * (252.0 / 7000.0)});
    }
    return s;
}

void Recompute(benchmark::State& bench, FitMethod method, int points)
{
    MeasurementState s = RunWithPoints(points);
    CurveInputs curve;
    curve.expert = true;
    curve.method = method;
    curve.pointCount = static_cast<int16_t>(points);
    const VehicleInputs vehicle;
    for (auto _ : bench) {
        FitSpeedCurve(s, curve);
        const bool done = CalculatePower(s, vehicle);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(s.powerValues.data());
    }
}

// The whole road from the pulses: control points, fit, power (an analysed run
// of 8 s with a pulse every 5 ms).
void RecomputeFromPulses(benchmark::State& bench)
{
    MeasurementState s;
    const int last = 1600;
    s.pulseCount = last + 1;
    s.pulseTime.assign(last + 1, 0.0f);
    s.pulseRpm.assign(last + 1, 0.0f);
    s.pulseValid.assign(last + 1, true);
    s.pulseValid[0] = false;
    s.pulseValid[last] = false;
    for (int i = 1; i <= last; ++i) {
        s.pulseTime[i] = static_cast<float>(0.005 * i);
        s.pulseRpm[i] = static_cast<float>(2500.0 + 4000.0 * i / last + 30.0 * std::sin(i));
    }
    s.rpmScaleMax = 7000.0f;
    CurveInputs curve;
    const VehicleInputs vehicle;
    for (auto _ : bench) {
        const bool done = RecomputeAll(s, curve, vehicle);
        benchmark::DoNotOptimize(done);
    }
}

// The two halves on their own.
void FitOnly(benchmark::State& bench, FitMethod method, int points)
{
    MeasurementState s = RunWithPoints(points);
    CurveInputs curve;
    curve.expert = true;
    curve.method = method;
    curve.pointCount = static_cast<int16_t>(points);
    for (auto _ : bench) {
        FitSpeedCurve(s, curve);
        benchmark::DoNotOptimize(s.fittedRpm.data());
    }
}

void PowerOnly(benchmark::State& bench)
{
    MeasurementState s = RunWithPoints(7);
    CurveInputs curve;
    curve.pointCount = 7;
    FitSpeedCurve(s, curve);
    const VehicleInputs vehicle;
    for (auto _ : bench) {
        const bool done = CalculatePower(s, vehicle);
        benchmark::DoNotOptimize(done);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Recompute, BSpline_7_points, FitMethod::BSpline, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, CSpline_7_points, FitMethod::CubicSpline, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, TSpline_7_points, FitMethod::TensionSpline, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, Bezier_7_points, FitMethod::Bezier, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, CSpline_49_points, FitMethod::CubicSpline, 49)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, TSpline_49_points, FitMethod::TensionSpline, 49)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, BSpline_49_points, FitMethod::BSpline, 49)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recompute, Bezier_49_points, FitMethod::Bezier, 49)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecomputeFromPulses)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(FitOnly, BSpline_7_points, FitMethod::BSpline, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FitOnly, BSpline_49_points, FitMethod::BSpline, 49)->Unit(benchmark::kMicrosecond);
BENCHMARK(PowerOnly)->Unit(benchmark::kMicrosecond);
