#include "I18nCompleteness.h"
#include "analysis/PulseDetector.h"
#include "physics/PhysicalModel.h"
#include "support/sim/Accuracy.h"
#include "support/sim/VehicleSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace ventrolla {
namespace {

// A short first-gear pull, its pulses taken straight from the simulator.
struct Fixture {
    sim::Vehicle car;
    sim::Run run;
    PulseSeries pulses;
    VehicleInputs vehicle;
    PhysicsInputs model;

    explicit Fixture(const sim::RunPlan& plan = {}, double gear = 3.8)
    {
        car.gear = gear;
        run = sim::Simulate(car, plan);
        pulses.time = run.pulseTimes;
        pulses.pulsesPerRev = car.pulsesPerRev;
        vehicle = sim::TrueVehicleInputs(car);
        model.inertiaFactorText = std::to_string(car.InertiaFactor());
        model.rollingResistanceText = "0.013";
        model.correction = CorrectionStandard::None;
    }
    PhysicsResult Calculate(double from = 0.0, double to = 1e9) const
    {
        return CalculatePhysicalPower(pulses, vehicle, model, from, to);
    }
};

const Fixture& Pull()
{
    static const Fixture f;
    return f;
}

TEST(PhysicalModel, FindsThePullBetweenThrottleOpeningAndLiftOff)
{
    const Fixture& f = Pull();
    const PhysicsResult r = f.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    // The throttle is fully open at fullThrottleAt and closed at liftOffAt; the
    // found pull lies within, losing at most a few tenths of a second.
    EXPECT_GE(r.pullStart, f.run.fullThrottleAt);
    EXPECT_LT(r.pullStart, f.run.fullThrottleAt + 0.25);
    EXPECT_LE(r.pullEnd, f.run.liftOffAt);
    EXPECT_GT(r.pullEnd, f.run.liftOffAt - 0.1);
    ASSERT_EQ(r.resultRpm.size(), static_cast<size_t>(kPhysicsSamples));
    EXPECT_TRUE(std::is_sorted(r.resultRpm.begin(), r.resultRpm.end()));
    // The results reach the pull's ends.
    EXPECT_NEAR(r.resultRpm.back(), 6500, 250);
    EXPECT_TRUE(r.jumps.empty());
}

TEST(PhysicalModel, AStretchLimitsThePull)
{
    const Fixture& f = Pull();
    const double from = f.run.fullThrottleAt + 0.5, to = f.run.liftOffAt - 0.4;
    const PhysicsResult r = f.Calculate(to, from);  // either order
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    EXPECT_GE(r.pullStart, from);
    EXPECT_LE(r.pullEnd, to);
}

TEST(PhysicalModel, AGearChangeEndsThePull)
{
    // Second gear to the redline; during the 0.3 s of the change the engine
    // falls to the third gear's speed; then third gear pulls from there. Two
    // pulls in different gears: none is taken unasked, the first is the
    // second-gear one.
    Fixture second(sim::RunPlan{}, 2.05);
    sim::Vehicle third = second.car;
    third.gear = 1.35;
    sim::RunPlan next;
    next.startRpm = 6500 * 1.35 / 2.05;
    next.cruiseSeconds = 0.0;
    next.throttleSeconds = 0.05;
    const sim::Run after = sim::Simulate(third, next);
    PulseSeries pulses;
    for (double t : second.run.pulseTimes)
        if (t <= second.run.liftOffAt)
            pulses.time.push_back(t);
    // The change: engine speed falls linearly; a pulse every half revolution.
    const double change = 0.3, from = 6500, to = next.startRpm;
    double revs = 0.0, t = second.run.liftOffAt;
    const double step = 1e-5;
    for (double s = 0; s < change; s += step) {
        revs += (from + (to - from) * s / change) / 60.0 * step;
        if (revs >= 0.5) {
            revs -= 0.5;
            pulses.time.push_back(t + s);
        }
    }
    const double shift = second.run.liftOffAt + change;
    for (double at : after.pulseTimes)
        pulses.time.push_back(at + shift);
    EXPECT_EQ(CalculatePhysicalPower(pulses, second.vehicle, second.model, 0, 1e9).failure,
              PhysicsFailure::PullsDisagree);
    PhysicsInputs first = second.model;
    first.pull = 1;
    const PhysicsResult r = CalculatePhysicalPower(pulses, second.vehicle, first, 0, 1e9);
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    ASSERT_EQ(r.pulls.size(), 2u);
    EXPECT_LT(r.pullStart, second.run.fullThrottleAt + 0.3);
    EXPECT_LE(r.pullEnd, second.run.liftOffAt + 0.01);
    EXPECT_GT(r.pullEnd, second.run.liftOffAt - 0.15);
}

TEST(PhysicalModel, UnitsCorrectionAndWheelPowerScaleTheSameCurve)
{
    const Fixture& f = Pull();
    const PhysicsResult kw = f.Calculate();
    Fixture g = f;
    g.vehicle.unit = PowerUnit::Horsepower;
    g.model.correction = CorrectionStandard::Din70020;
    g.vehicle.txtteplota = "30";  // the drag term changes a little with density; the
    g.vehicle.txttlak = "1018";   // correction factor applies to the result as a whole
    const PhysicsResult hp = g.Calculate();
    ASSERT_TRUE(kw.ok());
    ASSERT_TRUE(hp.ok());
    EXPECT_EQ(hp.correction, CorrectionStandard::Din70020);
    const double factor = *CorrectionFactor(CorrectionStandard::Din70020, {30, 1018, 0});
    EXPECT_DOUBLE_EQ(hp.correctionFactor, factor);
    EXPECT_EQ(kw.correctionFactor, 1.0);
    for (size_t k = 0; k < kw.resultRpm.size(); k += 10) {
        EXPECT_NEAR(hp.powerValues[k] / kw.powerValues[k], 1.341 * factor, 0.004) << k;
        EXPECT_NEAR(hp.torqueValues[k] / kw.torqueValues[k], factor, 0.004) << k;
        EXPECT_NEAR(kw.wheelPowerValues[k], kw.powerValues[k] * 0.85, 1e-3);
        // Torque = P / ω.
        EXPECT_NEAR(kw.torqueValues[k], kw.powerValues[k] * 1000 / (kw.resultRpm[k] * 2 * M_PI / 60), 0.01);
        EXPECT_LE(kw.powerLow[k], kw.powerValues[k]);
        EXPECT_GE(kw.powerHigh[k], kw.powerValues[k]);
        EXPECT_LE(kw.torqueLow[k], kw.torqueValues[k]);
        EXPECT_GE(kw.torqueHigh[k], kw.torqueValues[k]);
    }
    // Maxima with one decimal, at the engine speed of the curve's highest sample.
    const auto peak = std::max_element(kw.powerValues.begin(), kw.powerValues.end());
    EXPECT_DOUBLE_EQ(kw.maxPower, std::round(*peak * 10.0) / 10.0);
    EXPECT_NEAR(kw.maxPowerRpm, kw.resultRpm[static_cast<size_t>(peak - kw.powerValues.begin())], 0.05);
}

TEST(PhysicalModel, DefaultsOfTheModelsOwnParameters)
{
    EXPECT_DOUBLE_EQ(DefaultInertiaFactor(0.0), 1.04);
    EXPECT_DOUBLE_EQ(DefaultInertiaFactor(10.0), 1.29);
    Fixture f = Pull();
    f.model = PhysicsInputs{};
    f.model.correction = CorrectionStandard::None;
    const PhysicsResult r = f.Calculate();
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(r.inertiaFactor, DefaultInertiaFactor(3.8 * 3.9));
    EXPECT_DOUBLE_EQ(r.rollingResistance, kDefaultRollingResistance);
    EXPECT_NEAR(r.airDensity, AirDensity({25, 1018, 0}), 1e-12);
}

struct FailureCase {
    const char* name;
    std::function<void(Fixture&)> change;
    PhysicsFailure failure;
};

const FailureCase kFailures[] = {
    {"FinalDriveNoNumber", [](Fixture& f) { f.vehicle.txtprev1 = "abc"; }, PhysicsFailure::FinalDrive},
    {"GearZero", [](Fixture& f) { f.vehicle.txtprev2 = "0"; }, PhysicsFailure::Gear},
    {"NoWheel", [](Fixture& f) { f.vehicle.r1 = "0"; f.vehicle.r2 = "0"; }, PhysicsFailure::WheelSize},
    {"NegativeMass", [](Fixture& f) { f.vehicle.tvaha = "-5"; }, PhysicsFailure::Mass},
    {"AbsurdMass", [](Fixture& f) { f.vehicle.tvaha = "1e300"; }, PhysicsFailure::TooLarge},
    {"BelowAbsoluteZero", [](Fixture& f) { f.vehicle.txtteplota = "-300"; }, PhysicsFailure::Temperature},
    {"NoPressure", [](Fixture& f) { f.vehicle.txttlak = ""; }, PhysicsFailure::Pressure},
    {"NegativeArea", [](Fixture& f) { f.vehicle.txtplocha = "-1"; }, PhysicsFailure::FrontalArea},
    {"NegativeDrag", [](Fixture& f) { f.vehicle.txttreni = "-0.3"; }, PhysicsFailure::DragCoefficient},
    {"AllLost", [](Fixture& f) { f.vehicle.txtztr = "100"; }, PhysicsFailure::Losses},
    {"RollingTooHigh", [](Fixture& f) { f.model.rollingResistanceText = "0.5"; }, PhysicsFailure::RollingResistance},
    // The model's own boxes hold a plain number or nothing: none of these is 0.
    {"RollingNoNumber", [](Fixture& f) { f.model.rollingResistanceText = "x"; }, PhysicsFailure::RollingResistance},
    {"RollingComma", [](Fixture& f) { f.model.rollingResistanceText = "0,015"; }, PhysicsFailure::RollingResistance},
    {"RollingNan", [](Fixture& f) { f.model.rollingResistanceText = "nan"; }, PhysicsFailure::RollingResistance},
    {"RollingInf", [](Fixture& f) { f.model.rollingResistanceText = "inf"; }, PhysicsFailure::RollingResistance},
    {"InertiaOverflow", [](Fixture& f) { f.model.inertiaFactorText = "1e999"; }, PhysicsFailure::InertiaFactor},
    {"InertiaHalf", [](Fixture& f) { f.model.inertiaFactorText = "0.5"; }, PhysicsFailure::InertiaFactor},
    {"HumidityComma", [](Fixture& f) { f.model.humidityText = "40,5"; }, PhysicsFailure::Humidity},
    // Air no road has, and the box that was typed is the one named.
    {"PressureWithComma", [](Fixture& f) { f.vehicle.txttlak = "1,013"; }, PhysicsFailure::Pressure},
    {"PressureTooHigh", [](Fixture& f) { f.vehicle.txttlak = "5000"; }, PhysicsFailure::Pressure},
    {"HotterThanAnyRoad", [](Fixture& f) { f.vehicle.txtteplota = "1e308"; }, PhysicsFailure::Temperature},
    {"GearOfNoCar", [](Fixture& f) { f.vehicle.txtprev2 = "100"; f.model.inertiaFactorText = ""; }, PhysicsFailure::Gear},
    {"CorrectionOutsideItsRange",
     [](Fixture& f) {
         f.vehicle.txttlak = "700";  // 3,000 m above the sea: a factor of 1.5
         f.model.correction = CorrectionStandard::Eec80_1269;
     },
     PhysicsFailure::CorrectionRange},
    {"TooFewDirections", [](Fixture& f) { f.model.directionsText = "ab"; }, PhysicsFailure::Directions},
    {"NoSuchPull", [](Fixture& f) { f.model.pull = 2; }, PhysicsFailure::NoSuchPull},
    {"InertiaBelowOne", [](Fixture& f) { f.model.inertiaFactorText = "0.9"; }, PhysicsFailure::InertiaFactor},
    {"InertiaNoNumber", [](Fixture& f) { f.model.inertiaFactorText = "abc"; }, PhysicsFailure::InertiaFactor},
    {"HumidityAbove100", [](Fixture& f) { f.model.humidityText = "150"; }, PhysicsFailure::Humidity},
    {"NoPulsesPerRev", [](Fixture& f) { f.pulses.pulsesPerRev = 0; }, PhysicsFailure::PulsesPerRev},
    {"EmptyStretch", [](Fixture& f) { f.pulses.time.resize(20); }, PhysicsFailure::TooFewPulses},
    {"SteadySpeed",
     [](Fixture& f) {
         f.pulses.time.clear();
         for (int i = 0; i < 500; ++i)
             f.pulses.time.push_back(1.0 + i * 0.01);
     },
     PhysicsFailure::NoPull},
};

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, NameTheirCauseAndLeaveNoResult)
{
    const FailureCase& c = GetParam();
    Fixture f = Pull();
    c.change(f);
    const PhysicsResult r = f.Calculate();
    EXPECT_EQ(r.failure, c.failure) << PhysicsFailureSentence(r.failure);
    EXPECT_TRUE(r.resultRpm.empty());
    EXPECT_TRUE(r.powerValues.empty());
    EXPECT_EQ(r.maxPower, 0.0);
    const std::string sentence = PhysicsFailureSentence(r.failure);
    EXPECT_EQ(sentence.rfind("Výkon nelze spočítat. ", 0), 0u) << sentence;
    if (!PhysicsFailureBox(r.failure).empty()) {
        EXPECT_NE(sentence.find(PhysicsFailureBox(r.failure)), std::string::npos) << sentence;
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicalModel, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicalModel, FlagsASuddenRiseOfEngineSpeed)
{
    // The clutch slips for a quarter second halfway up: 400 rev/min more, then back.
    sim::RunPlan plan;
    plan.slipAt = 1.4;
    plan.slipSeconds = 0.25;
    plan.slipRpm = 400;
    const Fixture f(plan);
    const PhysicsResult r = f.Calculate();
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    ASSERT_FALSE(r.jumps.empty());
    bool inside = false;
    for (const SpeedJump& j : r.jumps)
        inside = inside || (j.timeStart < plan.slipAt + plan.slipSeconds && j.timeEnd > plan.slipAt);
    EXPECT_TRUE(inside);
}

// A ".dig" file holds intervals in units of 1/8192 s, no samples: its
// stored pulse times are used, and their coarser steps still give the curve
// within the accuracy of a noisy recording.
TEST(PhysicalModel, WorksFromADigitalSampleFile)
{
    const Fixture& f = Pull();
    MeasurementState state;
    state.recordingPath = "run.dig";
    state.sampleStore.assign(44, 0);
    long previous = 0;
    for (double t : f.run.pulseTimes) {
        const long units = std::lround(t * 8192.0);
        ASSERT_GT(units - previous, 0);
        ASSERT_LE(units - previous, 255);
        state.sampleStore.push_back(static_cast<uint8_t>(units - previous));
        previous = units;
    }
    ResetPulseLists(state);
    DecodeDigPulses(state, 2.0);
    const PulseSeries series = PulseSeriesFromRecord(state, SignalSettings{}, "2");
    ASSERT_EQ(series.time.size(), f.run.pulseTimes.size() - 1);
    EXPECT_EQ(series.time[10], static_cast<double>(state.pulseTime[11]));
    const PhysicsResult r = CalculatePhysicalPower(series, f.vehicle, f.model, 0, 1e9);
    ASSERT_TRUE(r.ok()) << PhysicsFailureSentence(r.failure);
    double worst = 0.0;
    for (size_t k = 10; k + 10 < r.resultRpm.size(); ++k)
        worst = std::max(worst, std::fabs(r.torqueValues[k] / f.car.engine.Torque(r.resultRpm[k]) - 1.0));
    EXPECT_LT(worst, 0.03);
}

// Every text the model gives the window to show (through the translator) has
// an English and a Slovak entry. The other standards' names are the same in
// every language.
TEST(PhysicalModel, ItsTextsAreTranslated)
{
    std::set<std::string> texts = {std::string(kSpeedJumpWarning),
                                   std::string(CorrectionName(CorrectionStandard::None)),
                                   std::string(CorrectionName(CorrectionStandard::Eec80_1269)),
                                   std::string(kPullDisagreesNote), std::string(kPullNotChosenNote)};
    for (int f = static_cast<int>(PhysicsFailure::FinalDrive); f <= static_cast<int>(PhysicsFailure::CorrectionRange);
         ++f) {
        texts.insert(std::string(PhysicsFailureReason(static_cast<PhysicsFailure>(f))));
        if (const auto box = PhysicsFailureBox(static_cast<PhysicsFailure>(f)); !box.empty())
            texts.insert(std::string(box));
    }
    for (const char* language : {"EN", "SK"}) {
        const std::string file = test::BuiltLanguageText(language);
        ASSERT_FALSE(file.empty()) << language;
        EXPECT_EQ(test::MissingTranslations(texts, file), std::set<std::string>{}) << language;
    }
}

}  // namespace
}  // namespace ventrolla
