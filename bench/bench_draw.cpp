// Drawing after every change of a marker, a point, the method or the unit:
// the speed chart restored from its saved background with the fitted curve,
// then the power chart (white, grid, both curves, the maximum labels).
// Also the two small views that are redrawn on every mouse move of a pan.

#include "analysis/ColumnMap.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/ProgramFonts.h"
#include "draw/PulseView.h"
#include "draw/SignalView.h"
#include "draw/SpeedChart.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace ventrolla {
namespace {

void EnsureApp()
{
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_draw";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    LoadProgramFonts();
}

// A 20-second run of 2000 pulses, 12 control points, the fitted curve and 99 results.
MeasurementState Run()
{
    MeasurementState s;
    s.mainReady = true;
    const int pulses = 2000;
    s.pulseCount = pulses + 1;
    s.pulseTime.assign(pulses + 1, 0.0f);
    s.pulseRpm.assign(pulses + 1, 0.0f);
    s.pulseValid.assign(pulses + 1, false);
    s.pulsePos.assign(pulses + 1, 0.0f);
    for (int g = 1; g <= pulses; ++g) {
        const double t = g / 100.0;
        s.pulseTime[g] = static_cast<float>(t);
        s.pulseRpm[g] = static_cast<float>(1500.0 + 250.0 * t + 100.0 * std::sin(g * 1.3));
        s.pulseValid[g] = g % 11 != 0 && g != pulses;
        s.pulsePos[g] = static_cast<float>(53 + 441 * g);
    }
    s.sampleStore.assign(44 + 441 * (pulses + 2), 128);
    s.rpmScaleMax = 7000.0f;
    const auto toY = [](double rpm) { return 252.0 - rpm * 252.0 / 7000.0; };
    for (int k = 0; k < 12; ++k) {
        const double x = 14.0 + k * 40.0;
        s.controlPoints.push_back({x, toY(1500.0 + 250.0 * x / 508.0 * 20.0)});
    }
    for (int i = 0; i <= 100; ++i) {
        const double x = 14.0 + i * 4.4;
        s.fittedCurve.push_back({x, toY(1500.0 + 250.0 * x / 508.0 * 20.0)});
    }
    for (int k = 0; k < 99; ++k) {
        const double rpm = 1600.0 + k * 50.0;
        s.resultRpm.push_back(static_cast<float>(rpm));
        s.torqueValues.push_back(static_cast<float>(110.0 + 30.0 * std::sin(k / 30.0)));
        s.powerValues.push_back(static_cast<float>(s.torqueValues.back() * rpm / 9549.0));
    }
    s.maxPower = 80;
    s.maxPowerRpm = 5600;
    s.maxTorque = 140;
    s.maxTorqueRpm = 3900;
    s.powerAxisMax = 100.0;
    s.torqueAxisMax = 160.0;
    s.powerChartRpmMax = 7000;
    return s;
}

struct Pictures {
    Picture pct = MakeSpeedChart();
    Picture pcttmp = MakeSpeedChartCopy();
    Picture pct4 = MakePulseView();
    Picture pcttmp2 = MakePulseGridCopy();
    Picture pct2 = MakePowerChart();
    Picture pct22 = MakeLargePowerChart();
    Picture picture3 = MakeSignalView();

    explicit Pictures(MeasurementState& s)
    {
        pct.SetBackColor(kWhite);
        pct4.SetBackColor(kWhite);
        DrawSpeedGrid(pct, pct4, s.rpmScaleMax);
        DrawSpeedChartBackground(pct, BuildSpeedChartBackground(s, kSpeedChartArea.widthTwips, kSpeedChartArea.heightTwips));
        SaveChartBackgrounds(pct, pct4, pcttmp, pcttmp2);
    }
};

const LocalizeFn kIdentity = [](const std::string& text) { return text; };

void BM_RecomputationDrawing(benchmark::State& state)
{
    EnsureApp();
    MeasurementState s = Run();
    Pictures p(s);
    const bool expert = state.range(0) != 0;
    for (auto _ : state) {
        DrawSpeedCurve(p.pct, p.pcttmp, s, expert);
        DrawPowerChart(p.pct2, s, "kW", kIdentity);
        benchmark::DoNotOptimize(p.pct2.Revision());
    }
}
BENCHMARK(BM_RecomputationDrawing)->Arg(0)->Arg(1)->ArgName("expert")->Unit(benchmark::kMicrosecond);

void BM_EnlargedPowerChart(benchmark::State& state)
{
    EnsureApp();
    MeasurementState s = Run();
    Pictures p(s);
    for (auto _ : state) {
        DrawSpeedCurve(p.pct, p.pcttmp, s, false);
        DrawPowerChart(p.pct22, s, "kW", kIdentity);
        benchmark::DoNotOptimize(p.pct22.Revision());
    }
}
BENCHMARK(BM_EnlargedPowerChart)->Unit(benchmark::kMicrosecond);

void BM_PanningViews(benchmark::State& state)
{
    EnsureApp();
    MeasurementState s = Run();
    Pictures p(s);
    double start = 1000.0;
    for (auto _ : state) {
        DrawSignalPanel(p.picture3, s, start, false, 0.0);
        DrawPulsePanel(p.pct4, p.pcttmp2, s, 100, 0.0);
        start += 3.0;
        benchmark::DoNotOptimize(p.pct4.Revision());
    }
}
BENCHMARK(BM_PanningViews)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ventrolla
