#include "curve/ControlPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ventrolla {
namespace {

// A run with a pulse every 10 ms, offset by 3 ms so that no step threshold
// falls on a pulse: pulse i (i >= 1) at 0.01 i + 0.003 s. Pulse i runs at
// 1000 + i rev/min, so a point's speed (a trimmed mean over the 49 pulses
// centred on it) tells which pulse it was made at.
class ControlPointsTest : public ::testing::Test {
protected:
    static constexpr int kLast = 800;

    void SetUp() override
    {
        state.pulseCount = kLast + 1;
        state.pulseTime.assign(kLast + 1, 0.0f);
        state.pulseRpm.assign(kLast + 1, 0.0f);
        state.pulseValid.assign(kLast + 1, true);
        state.pulseValid[0] = false;
        state.pulseValid[kLast] = false;
        for (int i = 1; i <= kLast; ++i) {
            state.pulseTime[i] = static_cast<float>(0.01 * i + 0.003);
            state.pulseRpm[i] = static_cast<float>(1000 + i);
        }
        state.rpmScaleMax = 3000.0f;
    }

    double LastTime() const { return state.pulseTime[kLast]; }

    // The marker left edge (twips) that stands for `seconds`.
    double MarkerAt(double seconds) const
    {
        return inputs.chart.leftTwips + inputs.chart.widthTwips * seconds / LastTime();
    }

    void Markers(double startSeconds, double endSeconds)
    {
        inputs.startMarkerLeft = MarkerAt(startSeconds);
        inputs.endMarkerLeft = MarkerAt(endSeconds);
    }

    // The pulse each point was made at, recovered from its speed: a full window
    // of linearly rising speeds averages to the centre pulse's speed less 0.5.
    std::vector<int> PointPulses() const
    {
        const float ratio = static_cast<float>(inputs.chart.scaleHeight / state.rpmScaleMax);
        std::vector<int> pulses;
        for (int k = 0; k < inputs.pointCount; ++k) {
            const double speed = (inputs.chart.scaleHeight - state.controlPoints[k].y) / ratio;
            pulses.push_back(static_cast<int>(std::lround(speed + 0.5 - 1000.0)));
        }
        return pulses;
    }

    MeasurementState state;
    CurveInputs inputs;
};

TEST_F(ControlPointsTest, StretchOf1Point2SecondsGivesSixPointsAtStepsOf0Point24)
{
    Markers(1.0, 2.2);
    BuildControlPoints(state, inputs);

    EXPECT_EQ(inputs.pointsText, "6");
    ASSERT_EQ(inputs.pointCount, 6);
    ASSERT_EQ(state.controlPoints.size(), 6u);
    // The first pulse past 1.0, 1.24, 1.48, 1.72 and 1.96 s, and the first past the end.
    EXPECT_EQ(PointPulses(), (std::vector<int>{100, 124, 148, 172, 196, 220}));
    // x is the pulse's time in whole pixels of the chart.
    EXPECT_EQ(state.controlPoints[0].x, std::nearbyint(508.0 / LastTime() * state.pulseTime[100]));
    EXPECT_EQ(state.controlPoints[0].x, std::floor(state.controlPoints[0].x));
}

TEST_F(ControlPointsTest, SwappedMarkersGiveTheSamePoints)
{
    Markers(1.0, 2.2);
    BuildControlPoints(state, inputs);
    const std::vector<ChartPoint> forward = state.controlPoints;

    Markers(2.2, 1.0);
    BuildControlPoints(state, inputs);
    ASSERT_EQ(state.controlPoints.size(), forward.size());
    for (size_t k = 0; k < forward.size(); ++k) {
        EXPECT_EQ(state.controlPoints[k].x, forward[k].x);
        EXPECT_EQ(state.controlPoints[k].y, forward[k].y);
    }
}

TEST_F(ControlPointsTest, ShortStretchesMakeEveryPulseAPoint)
{
    const struct {
        double start, end;
        const char* text;
        std::vector<int> pulses;
    } cases[] = {
        // Markers together: one point, at the first pulse after that time.
        {1.0, 1.0, "0", {100}},
        // 0.05 s: N = 0, so every pulse from the start to the first past the end.
        {1.0, 1.05, "0", {100, 101, 102, 103, 104, 105}},
        // 0.25 s: N = 1, the step cannot be formed and is 0; the same rule.
        {1.0, 1.25, "1", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                          113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end - c.start);
        Markers(c.start, c.end);
        BuildControlPoints(state, inputs);
        EXPECT_EQ(inputs.pointsText, c.text);
        EXPECT_EQ(PointPulses(), c.pulses);
    }
}

TEST_F(ControlPointsTest, ExpertModeKeepsTheTypedNumberOfPoints)
{
    inputs.expert = true;
    inputs.pointsText = "11";
    Markers(1.0, 2.2);
    BuildControlPoints(state, inputs);

    EXPECT_EQ(inputs.pointsText, "11");
    // Step 0.12 s: thresholds 1.0, 1.12, ... 2.08, and the first pulse past the end.
    EXPECT_EQ(PointPulses(), (std::vector<int>{100, 112, 124, 136, 148, 160, 172, 184, 196, 208, 220}));
}

TEST_F(ControlPointsTest, OnlyValidPulsesEnterAPointsSpeed)
{
    for (int i = 1; i <= kLast; ++i)
        state.pulseRpm[i] = 3000.0f;
    for (int i = 110; i <= 135; ++i) {  // wild readings around the second point, all marked invalid
        state.pulseRpm[i] = 99999.0f;
        state.pulseValid[i] = false;
    }
    Markers(1.0, 2.2);
    BuildControlPoints(state, inputs);

    ASSERT_EQ(inputs.pointCount, 6);
    const float ratio = static_cast<float>(252.0 / 3000.0);
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(state.controlPoints[k].y, 252.0 - 3000.0 * ratio) << k;
}

TEST_F(ControlPointsTest, AWindowWithoutValidPulsesGivesSpeedZero)
{
    for (int i = 0; i <= kLast; ++i)
        state.pulseValid[i] = false;
    Markers(1.0, 1.0);
    BuildControlPoints(state, inputs);
    ASSERT_EQ(inputs.pointCount, 1);
    EXPECT_EQ(state.controlPoints[0].y, 252.0);
}

TEST_F(ControlPointsTest, WithoutPulsesThereIsOneZeroPointAndCountZero)
{
    MeasurementState empty;
    BuildControlPoints(empty, inputs);
    EXPECT_EQ(inputs.pointCount, 0);
    ASSERT_EQ(empty.controlPoints.size(), 1u);
    EXPECT_EQ(empty.controlPoints[0].x, 0.0);
    EXPECT_EQ(empty.controlPoints[0].y, 0.0);
}

TEST(FindControlPoint, HitsWithinFourPixelsInBothDirections)
{
    MeasurementState state;
    state.controlPoints = {{100, 50}, {103, 52}, {200, 80}};
    CurveInputs inputs;
    inputs.expert = true;
    inputs.pointCount = 3;

    const struct { double x, y; int hit; } cases[] = {
        {104, 54, 0},   // 4 away in both: point 0, the lower of two near ones
        {105, 50, 1},   // exactly 5 from point 0 in x: only point 1 is near
        {100, 45, -1},  // exactly 5 from point 0 in y, 7 from point 1
        {196, 76, 2},
        {195, 80, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindControlPoint(state, inputs, c.x, c.y), c.hit) << c.x << "," << c.y;

    inputs.expert = false;
    EXPECT_EQ(FindControlPoint(state, inputs, 100, 50), -1);
    inputs.expert = true;
    inputs.pointCount = 0;
    EXPECT_EQ(FindControlPoint(state, inputs, 100, 50), -1);
}

TEST(CurveInputs, PointsTextRebuildsBetween6And49)
{
    EXPECT_FALSE(PointsTextStartsRebuild("5"));
    EXPECT_TRUE(PointsTextStartsRebuild("6"));
    EXPECT_TRUE(PointsTextStartsRebuild("49"));
    EXPECT_FALSE(PointsTextStartsRebuild("50"));
    EXPECT_FALSE(PointsTextStartsRebuild("x7"));
}

TEST(CurveInputs, MethodNamesRoundTrip)
{
    for (const FitMethod m : {FitMethod::CubicSpline, FitMethod::TensionSpline, FitMethod::BSpline, FitMethod::Bezier})
        EXPECT_EQ(FitMethodFromName(FitMethodName(m)), m);
    EXPECT_EQ(FitMethodName(FitMethod::BSpline), "B Spline");
    EXPECT_FALSE(FitMethodFromName("b spline").has_value());
}

}  // namespace
}  // namespace ventrolla
