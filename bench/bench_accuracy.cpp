// Accuracy of the two power calculations on simulated runs whose true engine
// torque is known: for each scenario the error of peak power and peak torque,
// the RMS error of the torque curve over 10–90 % of the pull's engine-speed
// range, and for the physical model how often its band holds the truth and
// its median half-width. A plain program: it prints a table.
//
//   build/release/bench/bench_accuracy [SEED_OFFSET [TUNE_SEEDS]]
//
// SEED_OFFSET (default 0) changes the random noise, jitter, lost and extra
// pulses of every scenario.
//
// A second table takes recordings of several pulls (pulse times straight from
// the simulator, jittered by 5 µs): pulls found against true, the peak error,
// where the curve ends against the true end, and for repeated pulls the road
// grade and the pulls' spread. Last, a tuning study: over many seeds, four
// pulls before and four after a +3 % tune (each pull's torque varying by
// 1 %), how often the difference interval holds the true difference and
// calls it significant, and how often two untuned sets are called different.

#include "physics/PeakDifference.h"
#include "physics/PullAverage.h"
#include "support/sim/Accuracy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace ventrolla::sim;

namespace {

void PrintRow(const char* scenario, const char* model, const Score& s)
{
    if (!s.computed) {
        std::printf("%-22s %-9s  not computed: %s\n", scenario, model, s.failure.c_str());
        return;
    }
    std::printf("%-22s %-9s %+8.2f %+8.2f %7.2f", scenario, model, 100 * s.peakPowerError, 100 * s.peakTorqueError,
                100 * s.torqueRms);
    if (s.coverage >= 0)
        std::printf(" %7.0f %7.2f", 100 * s.coverage, 100 * s.medianHalfWidth);
    else
        std::printf(" %7s %7s", "-", "-");
    std::printf("  %6.3f..%6.3f (true %6.3f..%6.3f)", s.pullStart, s.pullEnd, s.truePullStart, s.truePullEnd);
    if (s.coverage >= 0)
        std::printf("  left out %d, bridged %d", s.rejected, s.bridged);
    std::printf("%s%s\n", s.jumps ? "  jumps flagged" : "", s.failure.empty() ? "" : ("  " + s.failure).c_str());
}

std::string Text(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

Leg ThirdGear(double startRpm = 2000)
{
    Leg leg;
    leg.vehicle.gear = 1.35;
    leg.plan.startRpm = startRpm;
    return leg;
}

struct DayResult {
    ventrolla::PhysicsResult result;
    std::vector<Run> legs;
};

DayResult Measure(const std::vector<Leg>& day, const Vehicle& boxes, unsigned seed, const std::string& directions = {},
                  int pull = 0, double from = 0.0, double to = 1e9)
{
    DayResult out;
    const Run run = SimulateDay(day, &out.legs);
    ventrolla::PulseSeries pulses;
    pulses.time = run.pulseTimes;
    pulses.pulsesPerRev = boxes.pulsesPerRev;
    std::mt19937 rng(seed);
    std::normal_distribution<double> jitter(0.0, 5e-6);
    for (double& t : pulses.time)
        t += jitter(rng);
    ventrolla::PhysicsInputs model;
    model.inertiaFactorText = Text(boxes.InertiaFactor());
    model.rollingResistanceText = Text(boxes.rollingResistance);
    model.correction = ventrolla::CorrectionStandard::None;
    model.directionsText = directions;
    model.pull = pull;
    out.result = ventrolla::CalculatePhysicalPower(pulses, TrueVehicleInputs(boxes), model, from, to);
    return out;
}

double TruePeak(const Vehicle& car, double from, double to)
{
    double best = 0;
    for (int k = 0; k <= 2000; ++k)
        best = std::max(best, car.torqueScale * TruePowerKw(car, from + (to - from) * k / 2000.0));
    return best;
}

void PullRow(const char* name, const DayResult& d, size_t truePulls, double truePeak, double trueEnd,
             const char* extra = "")
{
    const auto& r = d.result;
    std::printf("%-34s %3zu/%zu", name, r.pulls.size(), truePulls);
    if (!r.ok()) {
        std::printf("  %s %s\n", ventrolla::PhysicsFailureSentence(r.failure).c_str(), extra);
        return;
    }
    std::printf(" %4d %+8.2f", r.pullsUsed, 100 * (r.maxPower / truePeak - 1));
    if (trueEnd > 0)
        std::printf(" %+7.2f", r.pullEnd - trueEnd);
    else
        std::printf(" %7s", "-");
    std::printf("  %s\n", extra);
}

void PullTable(unsigned offset)
{
    std::printf("\n%-34s %5s %4s %8s %7s  %s\n", "recording of several pulls", "found", "used", "Pmax %", "end s",
                "");
    const Leg third = ThirdGear();
    {
        Leg second = third;
        second.vehicle.gear = 2.05;
        const DayResult all = Measure({second, third}, third.vehicle, 1 + offset);
        PullRow("2nd then 3rd gear, default", all, 2, TruePeak(third.vehicle, 2000, 6500), -1);
        const DayResult chosen = Measure({second, third}, third.vehicle, 1 + offset, {}, 2);
        PullRow("2nd then 3rd gear, --pull 2", chosen, 2, TruePeak(third.vehicle, 2000, 6500),
                chosen.legs[1].liftOffAt);
    }
    const struct {
        const char* name;
        RunPlan::Bounce shape;
        double hz, depth;
    } bounces[] = {{"limiter saw-tooth 4/s 250", RunPlan::Bounce::Sawtooth, 4, 250},
                   {"limiter sine-like 6/s 300", RunPlan::Bounce::Sine, 6, 300},
                   {"limiter slow saw-tooth 1.5/s 400", RunPlan::Bounce::Sawtooth, 1.5, 400}};
    for (const auto& b : bounces) {
        Leg leg = ThirdGear(1500);
        leg.plan.limiterSeconds = 3;
        leg.plan.limiterShape = b.shape;
        leg.plan.limiterHz = b.hz;
        leg.plan.limiterDepthRpm = b.depth;
        const DayResult d = Measure({leg}, leg.vehicle, 2 + offset);
        PullRow(b.name, d, 1, TruePeak(leg.vehicle, 1500, 6500), d.legs[0].liftOffAt);
    }
    {
        Leg leg = ThirdGear();
        leg.plan.cruiseSeconds = 2.0;
        leg.plan.slipAt = 0.8;
        leg.plan.slipSeconds = 0.3;
        leg.plan.slipRpm = 700;
        const DayResult d = Measure({leg}, leg.vehicle, 3 + offset);
        PullRow("blip while cruising, then a pull", d, 1, TruePeak(leg.vehicle, 2000, 6500), d.legs[0].liftOffAt);
    }
    {
        Leg leg = ThirdGear(1800);
        leg.vehicle.engine.points = {{1500, 110}, {2000, 150}, {2500, 240}, {3000, 290},
                                     {4000, 300}, {5000, 298}, {6000, 290}, {6500, 286}};
        leg.vehicle.mass = 1400;
        std::vector<Run> legs;
        SimulateDay({leg}, &legs);
        const DayResult d =
            Measure({leg}, leg.vehicle, 4 + offset, {}, 0, legs[0].fullThrottleAt, legs[0].liftOffAt);
        char extra[96] = "";
        if (d.result.ok()) {
            const double n0 = legs[0].fullThrottleRpm, n1 = leg.plan.redlineRpm;
            const double covered =
                (std::min<double>(d.result.resultRpm.back(), n1) - std::max<double>(d.result.resultRpm.front(), n0)) /
                (n1 - n0);
            std::snprintf(extra, sizeof extra, "covers %.1f %% of the pull's speed range", 100 * covered);
        }
        PullRow("turbo, --from/--to at the ends", d, 1, TruePeak(leg.vehicle, legs[0].fullThrottleRpm, 6500),
                legs[0].liftOffAt, extra);
    }
    {
        std::vector<Leg> day;
        for (int k = 0; k < 4; ++k) {
            Leg leg = ThirdGear();
            leg.vehicle.gradePercent = k % 2 == 0 ? 1.0 : -1.0;
            day.push_back(leg);
        }
        const DayResult d = Measure(day, third.vehicle, 5 + offset, "alternate");
        char extra[96] = "";
        if (d.result.ok() && d.result.hasGradeEstimate)
            std::snprintf(extra, sizeof extra, "grade %.2f %% (true 1.00)", d.result.gradeEstimate);
        PullRow("4 alternating on a 1 % grade", d, 4, TruePeak(third.vehicle, 2000, 6500), d.legs[3].liftOffAt, extra);
    }
    {
        std::vector<Leg> day;
        std::vector<double> peaks;
        for (double s : {1.0, 1.015, 0.99, 1.005}) {
            Leg leg = ThirdGear();
            leg.vehicle.torqueScale = s;
            day.push_back(leg);
            peaks.push_back(TruePeak(leg.vehicle, 2000, 6500));
        }
        double mean = 0;
        for (double p : peaks)
            mean += p / 4;
        const DayResult d = Measure(day, third.vehicle, 6 + offset);
        char extra[96] = "";
        if (d.result.ok())
            std::snprintf(extra, sizeof extra, "spread %.2f %% (true %.2f)", d.result.peakPowerSpread,
                          ventrolla::SpreadPercent(peaks, {}));
        PullRow("4 repeats, torque varying", d, 4, mean, d.legs[3].liftOffAt, extra);
    }
}

void TuneStudy(unsigned offset, int seeds)
{
    const Leg third = ThirdGear();
    const double base = TruePeak(third.vehicle, 2000, 6500);
    int covered = 0, detected = 0, falseAlarms = 0, runs = 0;
    for (int s = 0; s < seeds; ++s) {
        std::mt19937 rng(1000 + offset + static_cast<unsigned>(s));
        std::normal_distribution<double> vary(1.0, 0.01);
        const auto set = [&](double tune, std::vector<double>& scales) {
            std::vector<Leg> day;
            for (int k = 0; k < 4; ++k) {
                Leg leg = third;
                leg.vehicle.torqueScale = tune * vary(rng);
                scales.push_back(leg.vehicle.torqueScale);
                day.push_back(leg);
            }
            return day;
        };
        std::vector<double> sa, sb, sc;
        const auto a = Measure(set(1.0, sa), third.vehicle, 7000 + s).result;
        const auto b = Measure(set(1.03, sb), third.vehicle, 8000 + s).result;
        const auto c = Measure(set(1.0, sc), third.vehicle, 9000 + s).result;
        if (!a.ok() || !b.ok() || !c.ok())
            continue;
        ++runs;
        double trueA = 0, trueB = 0;
        for (int k = 0; k < 4; ++k) {
            trueA += sa[k] * base / 4;
            trueB += sb[k] * base / 4;
        }
        const auto tune = ventrolla::Difference({b.maxPower, b.maxPowerLow, b.maxPowerHigh}, {a.maxPower, a.maxPowerLow, a.maxPowerHigh});
        const auto same = ventrolla::Difference({c.maxPower, c.maxPowerLow, c.maxPowerHigh}, {a.maxPower, a.maxPowerLow, a.maxPowerHigh});
        if (tune.low <= trueB - trueA && trueB - trueA <= tune.high)
            ++covered;
        if (tune.significant.value_or(false))
            ++detected;
        if (same.significant.value_or(false))
            ++falseAlarms;
    }
    std::printf("\n+3 %% tune, 4 pulls each, torque varying 1 %% per pull, %d seeds:\n", runs);
    std::printf("  difference interval holds the true difference: %5.1f %% (goal >= 90 %%)\n",
                runs ? 100.0 * covered / runs : 0.0);
    std::printf("  tune called significant:                         %5.1f %%\n", runs ? 100.0 * detected / runs : 0.0);
    std::printf("  two untuned sets called different:               %5.1f %% (goal <= 10 %%)\n",
                runs ? 100.0 * falseAlarms / runs : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    const unsigned offset = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 0u;
    std::printf("%-22s %-9s %8s %8s %7s %7s %7s  %s\n", "scenario", "model", "Pmax %", "Tmax %", "RMS %", "cover%",
                "half %", "pull s");
    for (Scenario sc : StandardScenarios()) {
        sc.signal.seed += offset;
        const Scores s = ScoreScenario(sc);
        PrintRow(sc.name.c_str(), "classic", s.classic);
        PrintRow(sc.name.c_str(), "physical", s.physical);
    }
    PullTable(offset);
    TuneStudy(offset, argc > 2 ? std::atoi(argv[2]) : 40);
    return 0;
}
