#include "analysis/ErrorAnalysis.h"

#include "analysis/TrimmedMean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace ventrolla {
namespace {

MeasurementState WithSpeeds(const std::vector<float>& rpm)
{
    MeasurementState s;
    s.pulseRpm = rpm;
    s.pulseValid.assign(rpm.size(), false);
    s.pulseTime.assign(rpm.size(), 0.0f);
    s.pulsePos.assign(rpm.size(), 0.0f);
    s.pulseCount = static_cast<int>(rpm.size());
    return s;
}

TEST(ErrorAnalysis, TheOneFifthTestIsStrict)
{
    // 60 pulses at 1000 rev/min; pulse 30 lies exactly one fifth above its
    // window's trimmed mean (the outlier is among the highest values left out).
    for (const auto& [speed, valid] : {std::pair{1200.0f, false}, {1199.0f, true}, {800.0f, false}, {801.0f, true}}) {
        std::vector<float> rpm(60, 1000.0f);
        rpm[0] = 0.0f;
        rpm[30] = speed;
        auto s = WithSpeeds(rpm);
        AnalyseErrors(s);
        EXPECT_EQ(s.pulseValid[30], valid) << speed;
        EXPECT_TRUE(s.pulseValid[29]);
        EXPECT_FALSE(s.pulseValid[0]);   // the placeholder's speed 0 is never near its neighbours
        EXPECT_FALSE(s.pulseValid[59]);  // the last pulse is never tested
        EXPECT_EQ(s.rpmScaleMax, valid ? std::max(speed, 1000.0f) : 1000.0f);
    }
}

// The straightforward form: fill the window, sort it, average its middle.
std::vector<bool> NaiveValidity(const std::vector<float>& rpm, float& highest)
{
    const int hi = static_cast<int>(rpm.size()) - 1;
    std::vector<bool> valid(rpm.size(), false);
    highest = 0.0f;
    for (int d = 0; d < hi; ++d) {
        std::vector<float> work;
        for (int j = -12; j <= 12; ++j)
            if (d + j >= 0 && d + j <= hi)
                work.push_back(rpm[d + j]);
        const double m = TrimmedMean(work);
        valid[d] = std::fabs(rpm[d] - m) < m / 5.0;
        if (valid[d] && rpm[d] > highest)
            highest = rpm[d];
    }
    return valid;
}

TEST(ErrorAnalysis, SlidingWindowAgreesWithSortingEachWindowAfresh)
{
    std::mt19937 rng(11);
    for (int n : {2, 3, 13, 14, 26, 27, 500}) {
        std::vector<float> rpm(static_cast<size_t>(n));
        rpm[0] = 0.0f;
        for (int i = 1; i < n; ++i) {
            // A noisy rising run with repeated values and outliers.
            float v = 2000.0f + 5.0f * i + static_cast<float>(rng() % 400);
            if (rng() % 7 == 0)
                v *= (rng() % 2) ? 1.6f : 0.5f;
            if (rng() % 5 == 0)
                v = rpm[i - 1];
            rpm[i] = v;
        }
        float highest = 0.0f;
        const auto expected = NaiveValidity(rpm, highest);
        auto s = WithSpeeds(rpm);
        AnalyseErrors(s);
        EXPECT_EQ(s.pulseValid, expected) << n;
        EXPECT_EQ(s.rpmScaleMax, highest) << n;
    }
}

TEST(RpmScaleTop, RoundsUpToTheNextThousandWithHalvesToEven)
{
    const struct { float in, top; } cases[] = {
        {5499.0f, 6000.0f}, {5500.0f, 6000.0f}, {6500.0f, 8000.0f}, {0.0f, 1000.0f}, {7499.9f, 8000.0f}, {4400.0f, 5000.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RpmScaleTop(c.in), c.top) << c.in;
}

}  // namespace
}  // namespace ventrolla
