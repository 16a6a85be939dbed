#include "analysis/ColumnMap.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

MeasurementState Pulses(const std::vector<std::pair<float, float>>& timeAndRpm, float scale)
{
    MeasurementState s;
    s.pulseTime = {0.0f};
    s.pulseRpm = {0.0f};
    for (const auto& [t, rpm] : timeAndRpm) {
        s.pulseTime.push_back(t);
        s.pulseRpm.push_back(rpm);
    }
    s.pulseCount = static_cast<int>(s.pulseTime.size());
    s.pulseValid.assign(s.pulseTime.size(), true);
    s.rpmScaleMax = scale;
    s.fittedLast = 100;
    return s;
}

TEST(SpeedChartBackground, MapsColumnsAndSpreadsSpeeds)
{
    // A 3-second run on a 300 × 1000-twip chart: 100 twips a second.
    auto s = Pulses({{0.6f, 2000}, {0.7f, 3000}, {0.9f, 1000}, {1.5f, 4000}, {3.0f, 2000}}, 4000.0f);
    const auto bg = BuildSpeedChartBackground(s, 300.0, 1000.0);

    EXPECT_EQ(bg.secondLines, (std::vector<double>{0.0, 100.0, 200.0, 300.0}));
    EXPECT_EQ(s.fittedLast, 0);
    // Columns: 60 -> 60 (pulses 1 and 2: nearest(70/30) = 2 -> 60), 90 -> 90, 150 -> 150, 300 -> 300.
    ASSERT_EQ(s.columnPulse.size(), 11u);
    EXPECT_EQ(s.columnPulse[2], 1);
    EXPECT_EQ(s.columnPulse[3], 3);
    EXPECT_EQ(s.columnPulse[5], 4);
    EXPECT_EQ(s.columnPulse[10], 5);
    EXPECT_EQ(s.columnPulse[4], 0);

    // The second pulse of column 60 spreads the line drawn at the next column.
    ASSERT_EQ(bg.spread.size(), 4u);
    EXPECT_EQ(bg.spread[0].x, 60.0);
    EXPECT_EQ(bg.spread[0].pinkY, 500.0);   // its own first pulse, 2000 rev/min
    EXPECT_EQ(bg.spread[0].greenY, 500.0);
    EXPECT_EQ(bg.spread[1].x, 90.0);
    EXPECT_EQ(bg.spread[1].pinkY, 250.0);   // 3000 rev/min from the column before
    EXPECT_EQ(bg.spread[1].greenY, 250.0);
    EXPECT_EQ(bg.spread[2].x, 150.0);
    EXPECT_EQ(bg.spread[2].greenY, 0.0);    // 4000 rev/min, the chart's top
    EXPECT_EQ(bg.spread[3].x, 300.0);
}

TEST(SpeedChartBackground, ColumnZeroDrawsNoLineAndAZeroRunDrawsNothing)
{
    auto s = Pulses({{0.0f, 2000}, {0.0f, 2000}}, 3000.0f);
    const auto bg = BuildSpeedChartBackground(s, 300.0, 1000.0);  // T = 0: no division
    EXPECT_TRUE(bg.secondLines.empty());
    EXPECT_TRUE(bg.spread.empty());
    EXPECT_EQ(s.columnPulse, (std::vector<int16_t>{1}));
}

TEST(PulseAtColumn, LooksUpTheNearestColumn)
{
    MeasurementState s;
    EXPECT_EQ(PulseAtColumn(s, 100.0), -1);  // no analysis yet
    s.columnPulse = {0, 0, 7, 9};
    EXPECT_EQ(PulseAtColumn(s, 60.0), 7);
    EXPECT_EQ(PulseAtColumn(s, 75.0), 7);   // 2.5 rounds to 2
    EXPECT_EQ(PulseAtColumn(s, 76.0), 9);
    EXPECT_EQ(PulseAtColumn(s, 15.0), 0);
    EXPECT_EQ(PulseAtColumn(s, 106.0), -1); // beyond the mapped columns
    EXPECT_EQ(PulseAtColumn(s, -20.0), -1);
}

}  // namespace
}  // namespace ventrolla
