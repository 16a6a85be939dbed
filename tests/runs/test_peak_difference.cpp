// The interval of a difference of two runs' peaks.

#include "physics/PeakDifference.h"
#include "runs/KeptRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ventrolla {
namespace {

// NaN marks a bound that is not known: a ValueWithInterval with NaN low and high has no band, and
// an expected low of NaN means both bounds of the difference must come out NaN.
constexpr double kNaN = NAN;

TEST(PeakDifference, HalfWidthsAddInQuadratureSideBySide)
{
    // Each case pairs a run's peak with a baseline's peak, each given as value, low and high, and
    // gives the expected bounds of the difference; an empty significant means no verdict can be
    // given.
    struct Case {
        const char* what;
        ValueWithInterval run, baseline;
        double low, high;
        std::optional<bool> significant;
    };
    const Case cases[] = {
        // +4 with ±1 and ±1: ±√2.
        {"clearly better", {104, 103, 105}, {100, 99, 101}, 4 - std::sqrt(2.0), 4 + std::sqrt(2.0), true},
        // +1 with ±2 and ±2: the interval holds 0.
        {"within repeatability", {101, 99, 103}, {100, 98, 102}, 1 - std::sqrt(8.0), 1 + std::sqrt(8.0), false},
        // The run's lower side goes with the baseline's upper one.
        {"asymmetric bands", {110, 107, 111}, {100, 99, 104}, 10 - 5, 10 + std::sqrt(2.0), true},
        {"clearly worse", {95, 94, 96}, {100, 99, 101}, -5 - std::sqrt(2.0), -5 + std::sqrt(2.0), true},
        {"no band on the run", {104, kNaN, kNaN}, {100, 99, 101}, kNaN, kNaN, std::nullopt},
        {"no band on the baseline", {104, 103, 105}, {100, kNaN, kNaN}, kNaN, kNaN, std::nullopt},
    };
    for (const Case& c : cases) {
        // In the asymmetric case the difference is 10; the run's lower half-width 3 and the
        // baseline's upper 4 give √(9 + 16) = 5 below it, and the two upper-and-lower half-widths
        // of 1 give √2 above it.
        const DifferenceWithInterval d = Difference(c.run, c.baseline);
        EXPECT_DOUBLE_EQ(d.difference, c.run.value - c.baseline.value) << c.what;
        // NaN never compares equal, so an unknown interval is checked with isnan instead of
        // EXPECT_NEAR.
        if (std::isnan(c.low)) {
            EXPECT_TRUE(std::isnan(d.low) && std::isnan(d.high)) << c.what;
        } else {
            EXPECT_NEAR(d.low, c.low, 1e-12) << c.what;
            EXPECT_NEAR(d.high, c.high, 1e-12) << c.what;
        }
        // Significant is true when the interval leaves out zero (2.59 to 5.41 for +4), false when
        // it holds zero (−1.83 to 3.83 for +1), and empty when either side lacks a band.
        EXPECT_EQ(d.significant, c.significant) << c.what;
    }
}

TEST(PeakDifference, ThePeaksIntervalIsTheBandAtItsEngineSpeedInTheShownUnit)
{
    // Three samples, with peak power 100 at 5100 rpm in the middle and a band of 96 to 102 there.
    RunCurves c;
    c.rpm = {5000, 5100, 5200};
    c.power = {90, 100, 95};
    c.powerLow = {88, 96, 93};
    c.powerHigh = {91, 102, 96};
    // Between two samples: interpolated; scaled into another unit.
    const ValueWithInterval between = PeakPowerWithInterval({c.rpm, c.powerLow, c.powerHigh}, 101, 5150, 2.0);
    // The peak value 101 at 5150 rpm with a unit factor of 2 gives 101 × 2 = 202.
    EXPECT_DOUBLE_EQ(between.value, 202);
    // 5150 lies halfway between 5100 and 5200, so the low bound is the mean of 96 and 93, which is
    // 94.5, scaled by 2 to 189.
    EXPECT_DOUBLE_EQ(between.low, (96 + 93) / 2.0 * 2.0);
    // The high bound is likewise (102 + 96) / 2 = 99, scaled by 2 to 198.
    EXPECT_DOUBLE_EQ(between.high, (102 + 96) / 2.0 * 2.0);
    EXPECT_TRUE(between.HasInterval());

    // With no factor given, the bounds are the band's own samples at 5100 rpm, left unscaled.
    const ValueWithInterval at = PeakPowerWithInterval({c.rpm, c.powerLow, c.powerHigh}, 100, 5100);
    EXPECT_DOUBLE_EQ(at.low, 96);
    EXPECT_DOUBLE_EQ(at.high, 102);

    // A classic run (no band), a peak outside the curve, a peak of no engine speed: unknown.
    RunCurves classic = c;
    // Clearing both band curves turns the run into one without a band.
    classic.powerLow.clear();
    classic.powerHigh.clear();
    // There are three ways to have no interval: empty band curves, an engine speed of 6000 beyond
    // the last sample at 5200, and a NaN engine speed. Each of them still keeps the peak value
    // 100.
    for (const ValueWithInterval& v : {PeakPowerWithInterval({classic.rpm, classic.powerLow, classic.powerHigh}, 100, 5100), PeakPowerWithInterval({c.rpm, c.powerLow, c.powerHigh}, 100, 6000),
                                       PeakPowerWithInterval({c.rpm, c.powerLow, c.powerHigh}, 100, kNaN)}) {
        EXPECT_DOUBLE_EQ(v.value, 100);
        EXPECT_FALSE(v.HasInterval());
        EXPECT_TRUE(std::isnan(v.low) && std::isnan(v.high));
    }
}

}  // namespace
}  // namespace ventrolla
