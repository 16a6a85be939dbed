// The speed chart and the pulse view's grid: engine-speed lines and labels,
// the seconds grid and the speed spread, the saved background and the curve.

#include "DrawTestSupport.h"

#include "analysis/ColumnMap.h"
#include "draw/PictureAreas.h"
#include "draw/SpeedChart.h"
#include "measurement/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace ventrolla {
namespace {

using test::Px;

class SpeedChartTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureGuiApp(); }
    Picture pct_ = MakeSpeedChart();
    Picture pct4_ = MakePulseView();
};

TEST_F(SpeedChartTest, GridLinesAndLabelsSitAtTheComputedHeights)
{
    for (const double top : {8000.0, 7000.0, 3000.0}) {
        SCOPED_TRACE(top);
        pct_.SetBackColor(kWhite);
        pct4_.SetBackColor(kWhite);
        DrawSpeedGrid(pct_, pct4_, top);
        const int lines = static_cast<int>(top / 1000);
        std::set<int> chartRows;
        for (int i = 1; i <= lines; ++i) {
            const int row = Px((3780.0 - 1000.0 * i * 3780.0 / top) / 15.0);
            chartRows.insert(row);
            // Dotted across the chart: every even column right of the label.
            EXPECT_EQ(test::CountColor(pct_, kSpeedGridColor, 60, row, 507, row), 224) << "row " << row;
            EXPECT_EQ(pct_.PixelAt(61, row), kWhite);
            // The label's ink lies right of x = 5, starting at the line's row.
            EXPECT_GT(test::CountColor(pct_, kSpeedGridColor, 5, row + 1, 45, row + 11), 10) << "label " << 1000 * i;
            EXPECT_EQ(test::CountColor(pct_, kSpeedGridColor, 0, row + 1, 4, row + 11), 0);

            // The pulse view: solid darker grey lines at its own heights.
            const int row4 = Px((2670.0 - 1000.0 * i * 2670.0 / top) / 15.0);
            EXPECT_EQ(test::CountColor(pct4_, kPulseGridColor, 50, row4, 224, row4), 175) << "row4 " << row4;
            EXPECT_GT(test::CountColor(pct4_, kPulseGridColor, 5, row4 + 1, 40, row4 + 10), 5);
        }
        // Nothing else of the grid colour right of the labels.
        EXPECT_EQ(test::CountColor(pct_, kSpeedGridColor, 60, 0, 507, 251), 224 * lines);
        EXPECT_EQ(test::CountOther(pct_, kWhite, kSpeedGridColor, 0, 0, 507, 251), 0);
    }
    // The chart is left in its pixel scale with solid lines.
    EXPECT_EQ(pct_.Scale(), ScaleMode::Pixels);
    EXPECT_EQ(pct_.Style(), LineStyle::Solid);
    EXPECT_EQ(pct4_.Scale(), ScaleMode::Twips);
}

TEST_F(SpeedChartTest, AZeroTopDrawsAnEmptyChart)
{
    pct_.Line(0, 5, 100, 5, kSpeedCurveColor);
    DrawSpeedGrid(pct_, pct4_, 0.0);
    EXPECT_EQ(test::CountOther(pct_, kSpeedChartBack, kSpeedChartBack, 0, 0, 507, 251), 0);
    EXPECT_EQ(test::CountOther(pct4_, kWindowFace, kWindowFace, 0, 0, 224, 177), 0);
}

TEST_F(SpeedChartTest, SecondsGridIsDottedAndSpreadLinesArePinkAboveGreen)
{
    pct_.SetBackColor(kWhite);
    SpeedChartBackground bg;
    bg.secondLines = {0.0, 762.0};       // pixel columns 0 and 51 (50.8)
    bg.spread = {{300.0, 1000.0, 2000.0}};  // column 20: pink up to row 67, green up to row 133
    DrawSpeedChartBackground(pct_, bg);

    // Dotted from the bottom edge (row 252, outside) upwards: every other row.
    EXPECT_EQ(test::CountColor(pct_, kSecondsGridColor, 51, 0, 51, 251), 126);
    EXPECT_EQ(pct_.PixelAt(51, 250), kSecondsGridColor);
    EXPECT_EQ(pct_.PixelAt(51, 251), kWhite);
    EXPECT_EQ(test::CountColor(pct_, kSecondsGridColor, 0, 0, 0, 251), 126);

    EXPECT_EQ(test::CountColor(pct_, kSpreadHighColor, 20, 0, 20, 251), 133 - 67);
    EXPECT_EQ(pct_.PixelAt(20, 67), kSpreadHighColor);
    EXPECT_EQ(pct_.PixelAt(20, 66), kWhite);
    EXPECT_EQ(test::CountColor(pct_, kSpreadLowColor, 20, 0, 20, 251), 252 - 133);
    EXPECT_EQ(pct_.PixelAt(20, 133), kSpreadLowColor);
    EXPECT_EQ(pct_.PixelAt(20, 251), kSpreadLowColor);
    EXPECT_EQ(test::CountOther(pct_, kWhite, kSpreadHighColor, 19, 0, 21, 132), 0);
    EXPECT_EQ(pct_.Scale(), ScaleMode::Pixels);
}

TEST_F(SpeedChartTest, TheAnalysedRunShowsItsSpreadInEveryColumn)
{
    MeasurementState s = test::ChartFixture();
    pct_.SetBackColor(kWhite);
    const SpeedChartBackground bg = BuildSpeedChartBackground(s, 7620, 3780);
    ASSERT_GT(bg.spread.size(), 200u);
    DrawSpeedChartBackground(pct_, bg);
    int pinkColumns = 0;
    for (const SpreadLine& line : bg.spread) {
        const int x = Px(line.x / 15.0);
        if (x >= 508)
            continue;
        const int pinkTop = Px(line.pinkY / 15.0);
        const int greenTop = Px(line.greenY / 15.0);
        EXPECT_EQ(pct_.PixelAt(x, 251), kSpreadLowColor) << x;
        EXPECT_EQ(pct_.PixelAt(x, greenTop), kSpreadLowColor) << x;
        EXPECT_EQ(pct_.PixelAt(x, greenTop - 1), pinkTop < greenTop ? kSpreadHighColor : kWhite) << x;
        if (pinkTop < greenTop) {
            ++pinkColumns;
            EXPECT_EQ(pct_.PixelAt(x, pinkTop), kSpreadHighColor) << x;
            EXPECT_NE(pct_.PixelAt(x, pinkTop - 1), kSpreadHighColor) << x;
        }
    }
    // About five pulses share a column, so most columns show a spread.
    EXPECT_GT(pinkColumns, 150);
    // One dotted line for each of the seconds 0..10, the last on the right edge (outside).
    EXPECT_EQ(bg.secondLines.size(), 11u);
}

TEST_F(SpeedChartTest, TheCurveIsDrawnOverTheRestoredBackground)
{
    MeasurementState s = test::ChartFixture();
    Picture pcttmp = MakeSpeedChartCopy();
    pct_.SetBackColor(kWhite);
    DrawSpeedGrid(pct_, pct4_, s.rpmScaleMax);
    Picture pcttmp2 = MakePulseGridCopy();
    SaveChartBackgrounds(pct_, pct4_, pcttmp, pcttmp2);
    pct_.Box(300, 10, 320, 30, kControlPointColor, true);  // left over from an earlier drawing

    DrawSpeedCurve(pct_, pcttmp, s, false);
    for (const ChartPoint& p : s.fittedCurve)
        EXPECT_EQ(pct_.PixelAt(Px(p.x), Px(p.y)), kSpeedCurveColor) << p.x << "," << p.y;
    // A joined line: the curve covers every column it spans.
    const int x0 = Px(s.fittedCurve.front().x);
    const int x1 = Px(s.fittedCurve.back().x);
    for (int x = x0; x <= x1; ++x)
        EXPECT_GT(test::CountColor(pct_, kSpeedCurveColor, x, 0, x, 251), 0) << x;
    // Outside Expert mode: no circles, numbers or joins; the old drawing is gone.
    EXPECT_EQ(test::CountColor(pct_, kControlPointColor, 0, 0, 507, 251), 0);
    EXPECT_EQ(test::CountColor(pct_, Rgb(0, 0, 0), 0, 0, 507, 251), 0);
    EXPECT_EQ(pct_.PixelAt(310, 20), kWhite);
    // Everything else is the saved background.
    int changed = 0;
    for (int y = 0; y < 252; ++y)
        for (int x = 0; x < 508; ++x)
            changed += pct_.PixelAt(x, y) != pcttmp.PixelAt(x, y) && pct_.PixelAt(x, y) != kSpeedCurveColor;
    EXPECT_EQ(changed, 0);
}

TEST_F(SpeedChartTest, ExpertModeMarksAndNumbersTheControlPoints)
{
    MeasurementState s;
    s.controlPoints = {{100, 100}, {200, 150}, {300, 120}};
    for (int i = 0; i <= 100; ++i)
        s.fittedCurve.push_back({100.0 + 2.0 * i, 230.0});  // well away from the points
    Picture pcttmp(508, 252, kWhite);
    const QRgb fore = Rgb(90, 60, 30);
    pct_.SetForeColor(fore);
    const QRgb black = Rgb(0, 0, 0);

    DrawSpeedCurve(pct_, pcttmp, s, true);
    for (size_t k = 0; k < s.controlPoints.size(); ++k) {
        const int x = Px(s.controlPoints[k].x);
        const int y = Px(s.controlPoints[k].y);
        SCOPED_TRACE(k);
        // A red ring of radius 2 around an untouched centre.
        EXPECT_GE(test::CountColor(pct_, kControlPointColor, x - 2, y - 2, x + 2, y + 2), 10);
        EXPECT_EQ(pct_.PixelAt(x - 2, y), kControlPointColor);
        EXPECT_EQ(pct_.PixelAt(x, y - 2), kControlPointColor);
        EXPECT_EQ(pct_.PixelAt(x, y + 2), kControlPointColor);
        EXPECT_NE(pct_.PixelAt(x, y), kControlPointColor);
        // The number twice in the chart's fore colour: above the point and
        // printed from its centre (after a blank).
        EXPECT_GT(test::CountColor(pct_, fore, x - 4, y - 16, x + 6, y - 5), 4);
        EXPECT_GT(test::CountColor(pct_, fore, x + 1, y, x + 14, y + 12), 4);
    }
    // Dotted black joins from point to point.
    for (int x = 110; x <= 190; x += 20)
        EXPECT_GT(test::CountColor(pct_, black, x, 100, x + 1, 150), 0) << x;
    EXPECT_EQ(test::CountColor(pct_, black, 100, 0, 300, 251), test::CountColor(pct_, black, 0, 0, 507, 251));
    EXPECT_EQ(test::CountColor(pct_, kSpeedCurveColor, 100, 230, 300, 230), 201);

    // The same record outside Expert mode: only the curve.
    DrawSpeedCurve(pct_, pcttmp, s, false);
    EXPECT_EQ(test::CountOther(pct_, kWhite, kSpeedCurveColor, 0, 0, 507, 251), 0);
}

}  // namespace
}  // namespace ventrolla
