// Several pulls in one recording: finding them, their ends, choosing and
// averaging them, and the interval of the average.
#include "physics/PhysicalModel.h"
#include "physics/PeakDifference.h"
#include "physics/PullAverage.h"
#include "support/sim/Accuracy.h"
#include "support/sim/VehicleSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace ventrolla {
namespace {

std::string Text(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// A day's pulses straight from the simulator, and the boxes of `boxes` (a
// vehicle with the true data, the true rotating-mass factor).
struct Day {
    std::vector<sim::Run> legs;
    PulseSeries pulses;
    VehicleInputs vehicle;
    PhysicsInputs model;

    Day(const std::vector<sim::Leg>& day, const sim::Vehicle& boxes)
    {
        const sim::Run run = sim::SimulateDay(day, &legs);
        pulses.time = run.pulseTimes;
        pulses.pulsesPerRev = boxes.pulsesPerRev;
        vehicle = sim::TrueVehicleInputs(boxes);
        model.inertiaFactorText = Text(boxes.InertiaFactor());
        model.rollingResistanceText = Text(boxes.rollingResistance);
        model.correction = CorrectionStandard::None;
    }
    PhysicsResult Calculate(double from = 0.0, double to = 1e9) const
    {
        return CalculatePhysicalPower(pulses, vehicle, model, from, to);
    }
};

double TruePeakKw(const sim::Vehicle& car, double from, double to)
{
    double best = 0;
    for (int k = 0; k <= 2000; ++k)
        best = std::max(best, car.torqueScale * sim::TruePowerKw(car, from + (to - from) * k / 2000.0));
    return best;
}

sim::Leg Pull(double gear, double startRpm = 2000, double gap = 3.0)
{
    sim::Leg leg;
    leg.vehicle.gear = gear;
    leg.plan.startRpm = startRpm;
    leg.gapSeconds = gap;
    return leg;
}

TEST(Pulls, TwoGearsAreNeverAveragedNorSilentlyChosen)
{
    // Second gear, coasting, then third; the boxes say third gear.
    const sim::Leg second = Pull(2.05, 2000), third = Pull(1.35, 2000);
    const Day d({second, third}, third.vehicle);
    const PhysicsResult all = d.Calculate();
    EXPECT_EQ(all.failure, PhysicsFailure::PullsDisagree);
    ASSERT_EQ(all.pulls.size(), 2u);
    EXPECT_TRUE(all.powerValues.empty());
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(all.pulls[k].start, d.legs[k].fullThrottleAt, 0.5) << k;
        EXPECT_NEAR(all.pulls[k].end, d.legs[k].liftOffAt, 0.5) << k;
    }
    EXPECT_NE(PullListText(all).find("2: "), std::string::npos) << PullListText(all);

    PhysicsInputs chosen = d.model;
    chosen.pull = 2;
    const PhysicsResult r = CalculatePhysicalPower(d.pulses, d.vehicle, chosen, 0, 1e9);
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    EXPECT_NEAR(r.maxPower / TruePeakKw(third.vehicle, 2000, 6500), 1.0, 0.015);
    EXPECT_EQ(r.pullsUsed, 1);
    EXPECT_FALSE(r.pulls[0].used);
    EXPECT_TRUE(r.pulls[1].used);
    chosen.pull = 3;
    EXPECT_EQ(CalculatePhysicalPower(d.pulses, d.vehicle, chosen, 0, 1e9).failure, PhysicsFailure::NoSuchPull);
}

TEST(Pulls, AnOddGearIsLeftOutOfTheAverage)
{
    const sim::Leg third = Pull(1.35, 2000);
    const Day d({third, Pull(2.05, 2000), third}, third.vehicle);
    const PhysicsResult r = d.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    ASSERT_EQ(r.pulls.size(), 3u);
    EXPECT_TRUE(r.pulls[0].used);
    EXPECT_FALSE(r.pulls[1].used);
    EXPECT_FALSE(r.pulls[1].note.empty());
    EXPECT_TRUE(r.pulls[2].used);
    EXPECT_EQ(r.pullsUsed, 2);
    EXPECT_NEAR(r.maxPower / TruePeakKw(third.vehicle, 2000, 6500), 1.0, 0.01);
}

struct Bounce {
    const char* name;
    sim::RunPlan::Bounce shape;
    double hz, depth;
};

class LimiterBounce : public ::testing::TestWithParam<Bounce> {};

TEST_P(LimiterBounce, EndsThePullAtTheFirstCut)
{
    const Bounce& b = GetParam();
    sim::Leg leg = Pull(1.35, 1500);
    leg.plan.limiterSeconds = 3.0;
    leg.plan.limiterShape = b.shape;
    leg.plan.limiterHz = b.hz;
    leg.plan.limiterDepthRpm = b.depth;
    const Day d({leg}, leg.vehicle);
    const PhysicsResult r = d.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    ASSERT_EQ(r.pulls.size(), 1u);
    EXPECT_NEAR(r.pullEnd, d.legs[0].liftOffAt, 0.3);
    EXPECT_NEAR(r.maxPower / TruePeakKw(leg.vehicle, 1500, 6500), 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Pulls, LimiterBounce,
                         ::testing::Values(Bounce{"SawTooth", sim::RunPlan::Bounce::Sawtooth, 4, 250},
                                           Bounce{"SineLike", sim::RunPlan::Bounce::Sine, 6, 300},
                                           Bounce{"SlowSawTooth", sim::RunPlan::Bounce::Sawtooth, 1.5, 400},
                                           Bounce{"FastSine", sim::RunPlan::Bounce::Sine, 12, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pulls, ABlipIsNoPull)
{
    // A blip of the throttle while cruising: 700 rev/min up and down in 0.3 s.
    sim::Leg leg = Pull(1.35, 2000);
    leg.plan.cruiseSeconds = 2.0;
    leg.plan.slipAt = 0.8;
    leg.plan.slipSeconds = 0.3;
    leg.plan.slipRpm = 700;
    const Day d({leg}, leg.vehicle);
    const PhysicsResult r = d.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    ASSERT_EQ(r.pulls.size(), 1u);
    EXPECT_GT(r.pullStart, 1.9);
}

// A turbocharged engine: torque climbs steeply from 2,000 rev/min and power
// still rises at the redline, so a curve that stops short reads it low.
sim::TorqueCurve Turbo()
{
    sim::TorqueCurve c;
    c.points = {{1500, 110}, {2000, 150}, {2500, 240}, {3000, 290}, {4000, 300}, {5000, 298}, {6000, 290}, {6500, 286}};
    return c;
}

TEST(Pulls, TheCurveReachesTheEndsOfTheStretch)
{
    sim::Leg leg = Pull(1.35, 1800);
    leg.vehicle.engine = Turbo();
    leg.vehicle.mass = 1400;
    const Day d({leg}, leg.vehicle);
    const double from = d.legs[0].fullThrottleAt, to = d.legs[0].liftOffAt;
    const PhysicsResult r = d.Calculate(from, to);
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    // The data end with the stretch: the curve stops one spline segment
    // inside, a sliver of the pull's engine speeds (checked below).
    EXPECT_GE(r.pullStart, from);
    EXPECT_LT(r.pullStart, from + 0.2);
    EXPECT_LE(r.pullEnd, to);
    EXPECT_GT(r.pullEnd, to - 0.2);
    // The curve covers the stretch's engine speeds, not a trimmed part of them.
    const double n0 = d.legs[0].fullThrottleRpm, n1 = leg.plan.redlineRpm;
    EXPECT_LE(r.resultRpm.front(), n0 + 0.025 * (n1 - n0));
    EXPECT_GE(r.resultRpm.back(), n1 - 0.025 * (n1 - n0));
    EXPECT_NEAR(r.maxPower / TruePeakKw(leg.vehicle, n0, n1), 1.0, 0.01);
    // The band is wider at the ends, where the fit rests on one side only.
    const size_t mid = r.powerHigh.size() / 2;
    EXPECT_GT(r.powerHigh.back() - r.powerLow.back(), r.powerHigh[mid] - r.powerLow[mid]);
}

TEST(Pulls, AStretchInsideAPullIsMeasuredToItsEnds)
{
    sim::Leg leg = Pull(1.35, 1800);
    const Day d({leg}, leg.vehicle);
    const double from = d.legs[0].fullThrottleAt + 2.0, to = d.legs[0].liftOffAt - 2.0;
    const PhysicsResult r = d.Calculate(from, to);
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    EXPECT_DOUBLE_EQ(r.pullStart, from);
    EXPECT_DOUBLE_EQ(r.pullEnd, to);
    EXPECT_NEAR(r.resultTime.front(), from, 0.01);
    EXPECT_NEAR(r.resultTime.back(), to, 0.01);
}

TEST(Pulls, AlternateDirectionsCancelTheGrade)
{
    std::vector<sim::Leg> day;
    for (int k = 0; k < 4; ++k) {
        sim::Leg leg = Pull(1.35, 2000);
        leg.vehicle.gradePercent = k % 2 == 0 ? 1.0 : -1.0;
        day.push_back(leg);
    }
    const sim::Vehicle flat = Pull(1.35).vehicle;
    Day d(day, flat);
    const PhysicsResult plain = d.Calculate();
    d.model.directionsText = "alternate";
    const PhysicsResult r = d.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    EXPECT_EQ(r.pullsUsed, 4);
    EXPECT_NEAR(r.maxPower / TruePeakKw(flat, 2000, 6500), 1.0, 0.01);
    ASSERT_TRUE(r.hasGradeEstimate);
    EXPECT_NEAR(r.gradeEstimate, 1.0, 0.2);
    EXPECT_EQ(r.pulls[0].direction, 'a');
    EXPECT_EQ(r.pulls[1].direction, 'b');
    // Without directions there is no grade to state.
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.hasGradeEstimate);
    d.model.directionsText = "abba";
    EXPECT_TRUE(d.Calculate().ok());
    d.model.directionsText = "ab";
    EXPECT_EQ(d.Calculate().failure, PhysicsFailure::Directions);
}

TEST(Pulls, RepeatsAreAveragedWithTheirSpread)
{
    const double scales[] = {1.00, 1.02, 0.985, 1.01};
    std::vector<sim::Leg> day;
    std::vector<double> peaks;
    for (double s : scales) {
        sim::Leg leg = Pull(1.35, 2000);
        leg.vehicle.torqueScale = s;
        day.push_back(leg);
        peaks.push_back(TruePeakKw(leg.vehicle, 2000, 6500));
    }
    const Day d(day, Pull(1.35).vehicle);
    const PhysicsResult r = d.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    EXPECT_EQ(r.pullsUsed, 4);
    const double truth = SpreadPercent(peaks, {});
    EXPECT_NEAR(r.peakPowerSpread, truth, 0.3);
    double mean = 0;
    for (double p : peaks)
        mean += p / 4;
    EXPECT_NEAR(r.maxPower / mean, 1.0, 0.01);
    // The band now holds the pull-to-pull scatter: wider than one pull's.
    PhysicsInputs one = d.model;
    one.pull = 1;
    const PhysicsResult single = CalculatePhysicalPower(d.pulses, d.vehicle, one, 0, 1e9);
    ASSERT_TRUE(single.ok());
    const size_t mid = r.powerHigh.size() / 2;
    EXPECT_GT(r.powerHigh[mid] - r.powerLow[mid], single.powerHigh[mid] - single.powerLow[mid]);
    EXPECT_LT(r.powerLow[mid], r.powerValues[mid]);
}

// Four pulls with the engine's torque varying by `scales`, their pulse times
// jittered by 5 µs (seed), measured with the true boxes.
PhysicsResult FourPulls(const std::vector<double>& scales, unsigned seed)
{
    std::vector<sim::Leg> day;
    for (double s : scales) {
        sim::Leg leg = Pull(1.35, 2000);
        leg.vehicle.torqueScale = s;
        day.push_back(leg);
    }
    Day d(day, Pull(1.35).vehicle);
    std::mt19937 rng(seed);
    std::normal_distribution<double> jitter(0.0, 5e-6);
    for (double& t : d.pulses.time)
        t += jitter(rng);
    return d.Calculate();
}

TEST(Pulls, ATuneIsToldFromRepetition)
{
    const std::vector<double> before = {1.0, 1.008, 0.993, 1.004}, again = {0.996, 1.003, 1.009, 0.995};
    std::vector<double> tuned;
    for (double s : again)
        tuned.push_back(1.03 * s);
    const PhysicsResult a = FourPulls(before, 1), b = FourPulls(tuned, 2), c = FourPulls(again, 3);
    for (const PhysicsResult* r : {&a, &b, &c})
        ASSERT_TRUE(r->ok()) << PhysicsFailureSentence(r->failure);
    const sim::Vehicle car = Pull(1.35).vehicle;
    const auto meanPeak = [&](const std::vector<double>& scales) {
        double sum = 0;
        for (double s : scales)
            sum += s * TruePeakKw(car, 2000, 6500) / scales.size();
        return sum;
    };
    const auto tune = Difference({b.maxPower, b.maxPowerLow, b.maxPowerHigh}, {a.maxPower, a.maxPowerLow, a.maxPowerHigh});
    ASSERT_TRUE(tune.significant.has_value());
    EXPECT_TRUE(*tune.significant) << tune.low << ".." << tune.high;
    const double truth = meanPeak(tuned) - meanPeak(before);
    EXPECT_LE(tune.low, truth);
    EXPECT_GE(tune.high, truth);
    const auto same = Difference({c.maxPower, c.maxPowerLow, c.maxPowerHigh}, {a.maxPower, a.maxPowerLow, a.maxPowerHigh});
    ASSERT_TRUE(same.significant.has_value());
    EXPECT_FALSE(*same.significant) << same.low << ".." << same.high;

}

}  // namespace
}  // namespace ventrolla
