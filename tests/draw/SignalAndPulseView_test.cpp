// The signal view, the limit lines' places and the pulse view.

#include "DrawTestSupport.h"

#include "draw/PictureAreas.h"
#include "draw/PulseView.h"
#include "draw/SignalView.h"
#include "draw/SpeedChart.h"
#include "measurement/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ventrolla {
namespace {

using test::kBlack;
using test::Px;

// --- Signal view ---------------------------------------------------------

// Picture3 draws in 286 × 177 pixels; k = 2655 / 256 twips a sample value.
int RowOfValue(int v)
{
    return Px(2655.0 / 256.0 * v / 15.0);
}

TEST(SignalView, EachPixelColumnShowsOneSampleAtItsHeight)
{
    MeasurementState s;
    s.sampleStore.resize(2000);
    for (size_t n = 0; n < s.sampleStore.size(); ++n)
        s.sampleStore[n] = static_cast<uint8_t>((n * 7) % 256);
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        Picture p = MakeSignalView();
        const std::optional<double> used = DrawSignalPanel(p, s, 1.0, invert, 0.0);
        ASSERT_TRUE(used);
        EXPECT_EQ(*used, 1.0);
        EXPECT_EQ(p.BackColor(), kWhite);
        // Column i starts the segment of store index 1 + i + 56.
        for (int i = 1; i < 286; i += 17) {
            const int v = (1 + i + 56) * 7 % 256;
            EXPECT_EQ(p.PixelAt(i, RowOfValue(invert ? 255 - v : v)), kBlack) << i;
        }
        EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 0, 176), 0);  // column 0 is never drawn
    }
}

TEST(SignalView, StartZeroPlacesThePulseAtTheCursorLineInColumn24)
{
    MeasurementState s;
    s.sampleStore.assign(5000, 128);
    s.sampleStore[1000] = 255;  // the pulse
    s.pulsePos = {0.0f, 500.0f, 1000.0f};
    s.columnPulse = {0, 0, 0, 0, 2};  // column 4 (cursor 120 twips right of the chart's edge)
    Picture p = MakeSignalView();
    const std::optional<double> used = DrawSignalPanel(p, s, 0.0, false, 4 * 30.0);
    ASSERT_TRUE(used);
    EXPECT_EQ(*used, 920.0);
    const int bottom = RowOfValue(255);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, bottom, 285, bottom), 1);
    EXPECT_EQ(p.PixelAt(24, bottom), kBlack);
    EXPECT_EQ(test::CountColor(p, kBlack, 30, RowOfValue(128), 285, RowOfValue(128)), 256);

    // Beyond the mapped columns: no start, the view shows the store from its beginning.
    s.sampleStore[60] = 0;  // column 4 (store index 0 + 4 + 56)
    const std::optional<double> none = DrawSignalPanel(p, s, 0.0, false, 4000.0);
    EXPECT_FALSE(none);
    EXPECT_EQ(p.PixelAt(4, 0), kBlack);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, bottom, 285, bottom), 0);
}

TEST(SignalView, SamplesOutsideTheStoreAreLeftOut)
{
    MeasurementState s;
    s.sampleStore.assign(200, 0);
    Picture p = MakeSignalView();
    DrawSignalPanel(p, s, 1.0, false, 0.0);
    // Indices 58..199 exist: columns 1..141 (the last segment ends at index 199).
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 285, 176), 142);
    for (const double start : {1e12, -1e12, std::nan("")}) {
        DrawSignalPanel(p, s, start, false, 0.0);
        EXPECT_EQ(test::CountOther(p, kWhite, kWhite, 0, 0, 285, 176), 0) << start;
    }
}

// --- Limit lines -----------------------------------------------------------

TEST(LimitBars, LinesSitWhereTheirLevelsAreDrawn)
{
    const double k = 2655.0 / 256.0;
    struct Case {
        const char* peak;
        const char* rest;
        bool ttl;
        double hi, lo, hi2, lo2;  // levels
    };
    const Case cases[] = {
        {"40", "20", false, 88, 108, 168, 148},
        {"40", "20", true, 215, 235, 168, 148},
        {"12.5x", " 7", false, 115.5, 121, 140.5, 135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peak);
        for (const bool invert : {false, true}) {
            SignalSettings settings;
            settings.peakText = c.peak;
            settings.restText = c.rest;
            settings.samplesText = "60";
            settings.ttl = c.ttl;
            settings.invert = invert;  // mirrors the trace, moves no line
            const LimitBarPlacement bars = PlaceLimitBars(settings, 285.0, 2655.0);
            EXPECT_DOUBLE_EQ(bars.hilimitTop, 285.0 + k * c.hi + 30.0);
            EXPECT_DOUBLE_EQ(bars.lolimitTop, 285.0 + k * c.lo + 30.0);
            EXPECT_DOUBLE_EQ(bars.hilimit2Top, 285.0 + k * c.hi2 + 30.0);
            EXPECT_DOUBLE_EQ(bars.lolimit2Top, 285.0 + k * c.lo2 + 30.0);
            EXPECT_TRUE(bars.hilimitVisible);
            EXPECT_TRUE(bars.lolimitVisible);
            EXPECT_EQ(bars.hilimit2Visible, !c.ttl);
            EXPECT_EQ(bars.lolimit2Visible, !c.ttl);
            EXPECT_DOUBLE_EQ(bars.podobuWidth, 900.0);
        }
    }
}

TEST(LimitBars, FarOutLimitsHideTheirLinesAtTheViewsEdge)
{
    SignalSettings settings;
    settings.peakText = "1e10";
    settings.restText = "-1e10";
    settings.samplesText = "1e10";
    const LimitBarPlacement bars = PlaceLimitBars(settings, 285.0, 2655.0);
    EXPECT_FALSE(bars.hilimitVisible);
    EXPECT_DOUBLE_EQ(bars.hilimitTop, 285.0);
    EXPECT_FALSE(bars.lolimitVisible);
    EXPECT_DOUBLE_EQ(bars.lolimitTop, 285.0 + 2655.0 + 60.0 - 15.0);
    EXPECT_FALSE(bars.hilimit2Visible);
    EXPECT_FALSE(bars.lolimit2Visible);
    EXPECT_DOUBLE_EQ(bars.podobuWidth, 4350.0);
    settings.samplesText = "-5";
    EXPECT_DOUBLE_EQ(PlaceLimitBars(settings).podobuWidth, 0.0);
}

// --- Pulse view ------------------------------------------------------------

class PulseViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureGuiApp();
        s_ = test::ChartFixture();
        pct_.SetBackColor(kWhite);
        pct4_.SetBackColor(kWhite);
        DrawSpeedGrid(pct_, pct4_, s_.rpmScaleMax);
        SaveChartBackgrounds(pct_, pct4_, pcttmp_, pcttmp2_);
    }

    // The top row of pulse i's bar in the 225 × 178 pixel view.
    int BarTop(int i) const { return Px((2670.0 - 2670.0 / s_.rpmScaleMax * s_.pulseRpm[i]) / 15.0); }

    MeasurementState s_;
    Picture pct_ = MakeSpeedChart();
    Picture pct4_ = MakePulseView();
    Picture pcttmp_ = MakeSpeedChartCopy();
    Picture pcttmp2_ = MakePulseGridCopy();
};

TEST_F(PulseViewTest, BarsAreGreenOrRedWithTheGridShowingThrough)
{
    DrawPulsePanel(pct4_, pcttmp2_, s_, 1, 0.0);
    const int gridRow = Px((2670.0 - 1000.0 * 2670.0 / 7000.0) / 15.0);  // the 1000 line
    ASSERT_EQ(pcttmp2_.PixelAt(200, gridRow), kPulseGridColor);
    const auto And = [](QRgb a, QRgb b) { return a & b; };
    int red = 0;
    for (int i = 1; i <= 45; ++i) {
        SCOPED_TRACE(i);
        const int x = (i - 1) * 5;
        const bool valid = s_.pulseValid[i];
        red += !valid;
        const QRgb color = valid ? kValidPulseColor : kInvalidPulseColor;
        // Two pixels wide, from the bottom edge up to the pulse's speed, ANDed with the grid.
        for (int y = 0; y < 178; ++y) {
            const QRgb grid = pcttmp2_.PixelAt(x, y);
            const QRgb expected = y >= BarTop(i) ? And(color, grid) : grid;
            ASSERT_EQ(pct4_.PixelAt(x, y), expected) << y;
            ASSERT_EQ(pct4_.PixelAt(x + 1, y), y >= BarTop(i) ? And(color, pcttmp2_.PixelAt(x + 1, y))
                                                              : pcttmp2_.PixelAt(x + 1, y));
            ASSERT_EQ(pct4_.PixelAt(x + 2, y), pcttmp2_.PixelAt(x + 2, y));
        }
        if (x > 40) {  // right of the grid's labels: the grid line darkens the bar
            EXPECT_EQ(pct4_.PixelAt(x, gridRow), valid ? Rgb(0, 128, 0) : Rgb(128, 0, 0));
            EXPECT_EQ(pct4_.PixelAt(x, 177), color);
        }
    }
    EXPECT_GT(red, 3);
}

TEST_F(PulseViewTest, StartZeroBeginsAtThePulseUnderTheCursorLine)
{
    s_.columnPulse.assign(100, 0);
    s_.columnPulse[69] = 37;  // cursor 2070 twips right of the chart's edge: column 69
    DrawPulsePanel(pct4_, pcttmp2_, s_, 0, 2070.0);
    EXPECT_EQ(pct4_.PixelAt(0, BarTop(37)), s_.pulseValid[37] ? kValidPulseColor : kInvalidPulseColor);
    EXPECT_EQ(pct4_.PixelAt(0, BarTop(37) - 1), kWhite);
    EXPECT_EQ(pct4_.PixelAt(5, BarTop(38)), s_.pulseValid[38] ? kValidPulseColor : kInvalidPulseColor);
}

TEST_F(PulseViewTest, PulsesBeyondTheListsAreNotDrawnAndTheLastIsRed)
{
    DrawPulsePanel(pct4_, pcttmp2_, s_, 990, 0.0);
    // Pulses 990..1000: eleven bars, the last one (never tested) red.
    EXPECT_EQ(pct4_.PixelAt(50, 177), kInvalidPulseColor);
    EXPECT_EQ(pct4_.PixelAt(55, 177), kWhite);
    EXPECT_EQ(test::CountOther(pct4_, kWhite, kPulseGridColor, 56, 0, 224, 177), 0);
}

TEST_F(PulseViewTest, NothingHappensBeforeAnAnalysisResultExists)
{
    s_.pulseRpm.resize(50);
    s_.pulseValid.resize(50);
    const QImage before = pct4_.Image().copy();
    DrawPulsePanel(pct4_, pcttmp2_, s_, 1, 0.0);
    EXPECT_EQ(pct4_.Image(), before);
}

}  // namespace
}  // namespace ventrolla
