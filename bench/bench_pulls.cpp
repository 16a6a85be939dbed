// The physical model with several pulls: the fit of a one-hour recording's
// pulses (finding its pulls and fitting each), the evaluation and average of
// ten pulls, and what a keystroke in a vehicle box costs once the fit is kept.
#include "analysis/Analysis.h"
#include "physics/PhysicalModel.h"
#include "physics/PhysicsRecord.h"
#include "physics/PulseCleaning.h"
#include "physics/PullFinding.h"
#include "support/sim/Accuracy.h"
#include "support/sim/VehicleSim.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ventrolla;

// Ten third-gear pulls with coasting between them, as pulse times.
sim::Run TenPulls(double gapSeconds)
{
    std::vector<sim::Leg> day;
    for (int k = 0; k < 10; ++k) {
        sim::Leg leg;
        leg.vehicle.gear = 1.35;
        leg.vehicle.torqueScale = 1.0 + 0.005 * ((k * 7) % 5 - 2);
        leg.gapSeconds = gapSeconds;
        day.push_back(leg);
    }
    return sim::SimulateDay(day);
}

// About an hour: the ten pulls with 5.5 minutes of cruising and coasting after each.
const PulseSeries& HourSeries()
{
    static const PulseSeries series = [] {
        PulseSeries s;
        s.time = TenPulls(330.0).pulseTimes;
        return s;
    }();
    return series;
}

// Finding the pulls alone: cleaning and counting the pulses, the scan, the rules.
void BM_FindPullsOneHour(benchmark::State& state)
{
    const PulseSeries& s = HourSeries();
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const CountedRun& run : CleanPulses(s.time).runs) {
            std::vector<double> theta(run.time.size());
            for (size_t i = 0; i < theta.size(); ++i)
                theta[i] = static_cast<double>(run.count[i]) / s.pulsesPerRev;
            found += FindPulls(ScanRun(theta, run.time)).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["pulls"] = static_cast<double>(found);
}
BENCHMARK(BM_FindPullsOneHour)->Unit(benchmark::kMillisecond);

void BM_FitOneHour(benchmark::State& state)
{
    const PulseSeries& s = HourSeries();
    for (auto _ : state) {
        const PhysicsFit fit = FitPhysics(s, 0.0, 1e9);
        benchmark::DoNotOptimize(fit.pulls.size());
    }
    state.counters["pulses"] = static_cast<double>(s.time.size());
    state.counters["seconds"] = s.time.back();
}
BENCHMARK(BM_FitOneHour)->Unit(benchmark::kMillisecond);

struct TenPullRecord {
    MeasurementState record;
    AnalysisInputs analysis;
    VehicleInputs vehicle;
    PhysicsInputs model;
    TenPullRecord()
    {
        const sim::Run run = TenPulls(3.0);
        record.recordingPath = "ten.wav";
        record.sampleStore = sim::RenderSampleStore(run, sim::Signal{});
        AnalyseRecording(record, analysis);
        sim::Vehicle car;
        car.gear = 1.35;
        vehicle = sim::TrueVehicleInputs(car);
        model.correction = CorrectionStandard::None;
    }
};

TenPullRecord& Record()
{
    static TenPullRecord r;
    return r;
}

void BM_AverageTenPulls(benchmark::State& state)
{
    TenPullRecord& r = Record();
    const PhysicsFit fit =
        FitPhysics(PulseSeriesFromRecord(r.record, r.analysis.signal, r.analysis.pulsesPerRevText), 0.0, 1e9);
    for (auto _ : state) {
        const PhysicsResult result = EvaluatePhysics(fit, r.vehicle, r.model);
        benchmark::DoNotOptimize(result.maxPower);
    }
    state.counters["pulls"] = static_cast<double>(fit.pulls.size());
}
BENCHMARK(BM_AverageTenPulls)->Unit(benchmark::kMillisecond);

// A keystroke in a vehicle box: the window's recomputation with the kept fit
// (the record's pulses checked against the kept ones, the evaluation, the
// record's lists written).
void BM_KeystrokeTenPulls(benchmark::State& state)
{
    TenPullRecord& r = Record();
    PhysicsFitCache cache;
    int k = 0;
    for (auto _ : state) {
        r.vehicle.tvaha = std::to_string(1000 + (k++ % 50));
        const PhysicsResult result = RecomputePhysical(r.record, r.analysis.signal, r.analysis.pulsesPerRevText,
                                                       r.vehicle, r.model, 0.0, 1e9, &cache);
        benchmark::DoNotOptimize(result.maxPower);
    }
}
BENCHMARK(BM_KeystrokeTenPulls)->Unit(benchmark::kMillisecond);

}  // namespace
