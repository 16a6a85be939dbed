// The power chart: grid steps, the dotted grid with its numbers, the two
// curves, the maximum labels, and the chart bitmap.

#include "DrawTestSupport.h"

#include "draw/ChartExport.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/ProgramFonts.h"
#include "measurement/Numeric.h"
#include "support/Fixtures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ventrolla {
namespace {

using test::Px;

TEST(PowerChartSteps, StepsFollowTheAxisTops)
{
    struct Case {
        double top, step;
    };
    // Engine speed: 1000 × nearest(top / 10000 + 0.5), halves to even.
    for (const Case& c : {Case{8000, 1000}, Case{10000, 2000}, Case{15000, 2000}, Case{25000, 3000},
                          Case{4000, 1000}, Case{0, 0}})
        EXPECT_EQ(RpmGridStep(c.top), c.step) << c.top;
    // Torque: base 10 up to 100, 20 up to 200, else 50; a step of 0 becomes 1.
    for (const Case& c : {Case{120, 20}, Case{200, 20}, Case{250, 50}, Case{600, 100}, Case{100, 10},
                          Case{60, 10}, Case{140, 20}, Case{300, 50}, Case{0, 1}, Case{5, 1}})
        EXPECT_EQ(TorqueGridStep(c.top), c.step) << c.top;
    // Power: base 10 up to 100, 25 up to 250, else 50.
    for (const Case& c : {Case{120, 25}, Case{100, 10}, Case{300, 50}, Case{250, 25}, Case{80, 10},
                          Case{600, 100}, Case{0, 1}})
        EXPECT_EQ(PowerGridStep(c.top), c.step) << c.top;
}

class PowerChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureGuiApp();
        pct2_.SetBackColor(kWhite);
    }
    Picture pct2_ = MakePowerChart();  // 271 × 244 pixels: 4065 × 3660 twips
    static constexpr double W = 4065.0;
    static constexpr double H = 3660.0;
};

TEST_F(PowerChartTest, FrameDrawsDottedGridLinesAtTheComputedSteps)
{
    DrawPowerChartFrame(pct2_, 100, 120, 8000);  // steps 10, 20 and 1000

    // Engine speed: 1000..7000 inside the chart (8000 lies on the right edge, outside).
    std::set<int> expectedColumns;
    for (int j = 1; j <= 8; ++j)
        expectedColumns.insert(Px(1000.0 * j * W / 8000.0 / 15.0));
    std::set<int> columns;
    for (int x = 0; x < 271; ++x)
        if (test::CountColor(pct2_, kRpmGridColor, x, 0, x, 243) > 0)
            columns.insert(x);
    expectedColumns.erase(271);
    EXPECT_EQ(columns, expectedColumns);
    for (const int x : expectedColumns) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pct2_.PixelAt(x, 16), kRpmGridColor);  // from 240 twips down
        EXPECT_EQ(pct2_.PixelAt(x, 17), kWhite);          // dotted
        EXPECT_GT(test::CountColor(pct2_, kRpmGridColor, x, 16, x, 243), 90);
        // Its number along the top, 13 pixels left of the line.
        EXPECT_GT(test::CountColor(pct2_, kRpmTextColor, x - 13, 3, x + 20, 14), 10);
    }

    // Torque every 20 Nm, drawn one pixel above its place (120 falls above the top edge).
    for (int j = 1; j <= 5; ++j) {
        const double y = H - 20.0 * j * H / 120.0;
        const int row = Px((y - 15.0) / 15.0);
        SCOPED_TRACE(row);
        EXPECT_GT(test::CountColor(pct2_, kTorqueGridColor, 0, row, 270, row), 100);
        EXPECT_GT(test::CountColor(pct2_, kTorqueTextColor, 3, Px(y / 15.0), 25, Px(y / 15.0) + 11), 5);
    }
    // Power every 10 (kW), numbered on the right.
    int powerRows = 0;
    for (int y = 0; y < 244; ++y)
        powerRows += test::CountColor(pct2_, kPowerGridColor, 0, y, 270, y) > 50;
    EXPECT_EQ(powerRows, 10);  // 10..100, the last on the top edge
    for (int j = 1; j <= 9; ++j) {
        const double y = H - 10.0 * j * H / 100.0;
        SCOPED_TRACE(j);
        EXPECT_GT(test::CountColor(pct2_, kPowerGridColor, 0, Px(y / 15.0), 270, Px(y / 15.0)), 100);
        EXPECT_GT(test::CountColor(pct2_, kPowerTextColor, 271 - 24, Px(y / 15.0), 270, Px(y / 15.0) + 11), 5);
    }
    // The credit line near the bottom centre, in black.
    EXPECT_GT(test::CountColor(pct2_, Rgb(0, 0, 0), 66, 224, 200, 235), 60);
    EXPECT_EQ(test::CountColor(pct2_, Rgb(0, 0, 0), 0, 0, 270, 220), 0);
    EXPECT_EQ(pct2_.Scale(), ScaleMode::Pixels);
    EXPECT_EQ(pct2_.Style(), LineStyle::Solid);
}

TEST_F(PowerChartTest, CurvesRunRedForPowerAndGreenForTorque)
{
    const MeasurementState s = test::ChartFixture();
    DrawPowerCurves(pct2_, s);
    const auto column = [&](float rpm) { return Px(RoundHalfEven(rpm * W / s.powerChartRpmMax) / 15.0); };
    for (size_t k = 0; k < s.resultRpm.size(); ++k) {
        SCOPED_TRACE(k);
        const int x = column(s.resultRpm[k]);
        const QRgb power = pct2_.PixelAt(x, Px((H - s.powerValues[k] * H / s.powerAxisMax) / 15.0));
        EXPECT_TRUE(power == kPowerCurveColor || power == kTorqueCurveColor);  // torque is drawn over it
        EXPECT_EQ(pct2_.PixelAt(x, Px((H - s.torqueValues[k] * H / s.torqueAxisMax) / 15.0)), kTorqueCurveColor);
    }
    // Joined: each curve covers every column between its ends, and nothing lies outside them.
    const int first = column(s.resultRpm.front());
    const int last = column(s.resultRpm.back());
    for (int x = first; x <= last; ++x) {
        EXPECT_GT(test::CountColor(pct2_, kPowerCurveColor, x, 0, x, 243), 0) << x;
        EXPECT_GT(test::CountColor(pct2_, kTorqueCurveColor, x, 0, x, 243), 0) << x;
    }
    EXPECT_EQ(test::CountColor(pct2_, kPowerCurveColor, 0, 0, first - 1, 243), 0);
    EXPECT_EQ(test::CountColor(pct2_, kTorqueCurveColor, last + 1, 0, 270, 243), 0);
    // The chart was cleared to white first.
    EXPECT_EQ(pct2_.BackColor(), kWhite);
}

TEST_F(PowerChartTest, LabelsShowTheMaximaThroughTheTranslator)
{
    const MeasurementState s = test::ChartFixture();
    std::vector<std::string> asked;
    const LocalizeFn localize = [&](const std::string& text) {
        asked.push_back(text);
        return text;
    };
    DrawMaximumLabels(pct2_, s, "HP", localize);
    EXPECT_EQ(asked, (std::vector<std::string>{"Max HP:", "Max Nm:"}));
    EXPECT_GT(test::CountColor(pct2_, kMaxPowerColor, 141, 20, 270, 32), 40);
    EXPECT_EQ(test::CountColor(pct2_, kMaxPowerColor, 0, 0, 140, 243), 0);
    EXPECT_GT(test::CountColor(pct2_, kMaxTorqueColor, 30, 20, 140, 32), 40);
    EXPECT_EQ(test::CountColor(pct2_, kMaxTorqueColor, 0, 0, 29, 243), 0);
    EXPECT_TRUE(pct2_.Font().bold());

    // A translated caption is what gets written: a longer text reaches further right.
    Picture other = MakePowerChart();
    other.SetBackColor(kWhite);
    DrawMaximumLabels(other, s, "HP", [](const std::string& t) { return t == "Max Nm:" ? "Max. moment Nm:" : t; });
    int right = 0;
    int rightOther = 0;
    for (int x = 0; x < 271; ++x) {
        if (test::CountColor(pct2_, kMaxTorqueColor, x, 20, x, 32) > 0)
            right = x;
        if (test::CountColor(other, kMaxTorqueColor, x, 20, x, 32) > 0)
            rightOther = x;
    }
    EXPECT_GT(rightOther, right + 20);
}

TEST_F(PowerChartTest, ZeroAxisTopsLeaveOnlyTheLabels)
{
    MeasurementState s = test::ChartFixture();
    s.powerAxisMax = 0;
    s.torqueAxisMax = 0;
    s.powerChartRpmMax = 0;
    DrawPowerChart(pct2_, s, "kW");
    for (const QRgb c : {kRpmGridColor, kTorqueGridColor, kPowerGridColor, kPowerCurveColor, kTorqueCurveColor})
        EXPECT_EQ(test::CountColor(pct2_, c, 0, 0, 270, 243), 0);
    EXPECT_GT(test::CountColor(pct2_, kMaxPowerColor, 141, 20, 270, 32), 40);
    EXPECT_GT(test::CountColor(pct2_, kMaxTorqueColor, 30, 20, 140, 32), 40);
}

// The reason of a calculation that could not finish stands in the chart's
// middle, every line whole inside the chart, and leaves the chart's font as it was.
TEST_F(PowerChartTest, AFailureReasonIsWrittenAcrossTheMiddle)
{
    MeasurementState s = test::ChartFixture();
    s.powerAxisMax = 0;
    s.torqueAxisMax = 0;
    s.powerChartRpmMax = 0;
    DrawPowerChart(pct2_, s, "kW");
    const QFont before = pct2_.Font();
    DrawFailureReason(pct2_, {"Výkon nelze spočítat.", "Nepoužitelné číslo v poli", "\"Převod stupně:\""});
    EXPECT_EQ(pct2_.Font(), before);
    // Three lines of dark red text in the middle third, none of it at the edges.
    int rows = 0;
    for (int y = 0; y < pct2_.PixelHeight(); ++y)
        rows += test::CountColor(pct2_, kFailureReasonColor, 0, y, pct2_.PixelWidth() - 1, y) > 0;
    EXPECT_GT(rows, 20);
    EXPECT_GT(test::CountColor(pct2_, kFailureReasonColor, 40, 81, 230, 162), 100);
    EXPECT_EQ(test::CountColor(pct2_, kFailureReasonColor, 0, 0, 270, 40), 0);
    EXPECT_EQ(test::CountColor(pct2_, kFailureReasonColor, 0, 0, 1, 243), 0);
    EXPECT_EQ(test::CountColor(pct2_, kFailureReasonColor, 269, 0, 270, 243), 0);
    // The labels are still there.
    EXPECT_GT(test::CountColor(pct2_, kMaxPowerColor, 141, 20, 270, 32), 40);

    // A line wider than the chart is broken between its words, not cut at the edge.
    pct2_.SetBackColor(kWhite);
    DrawFailureReason(pct2_, {"The engine-speed curve has no usable course, and this line goes on and on."});
    EXPECT_GT(test::CountColor(pct2_, kFailureReasonColor, 0, 0, 270, 243), 100);
    EXPECT_EQ(test::CountColor(pct2_, kFailureReasonColor, 0, 0, 1, 243), 0);
    EXPECT_EQ(test::CountColor(pct2_, kFailureReasonColor, 269, 0, 270, 243), 0);
}

TEST_F(PowerChartTest, TheEnlargedChartSpreadsTheSameGridOverItsWholeWidth)
{
    Picture pct22 = MakeLargePowerChart();
    ASSERT_EQ(pct22.PixelWidth(), 873);
    pct22.SetBackColor(kWhite);
    DrawPowerChartFrame(pct22, 120, 120, 8000);
    const double h = 556 * 15.0;
    for (int j = 1; j <= 5; ++j) {
        const int row = Px((h - 20.0 * j * h / 120.0 - 15.0) / 15.0);
        EXPECT_GT(test::CountColor(pct22, kTorqueGridColor, 800, row, 872, row), 30) << j;
    }
}

TEST(ChartExport, SavesTheSmallChartNextToTheRecording)
{
    test::EnsureGuiApp();
    test::TempDir dir;
    MeasurementState s = test::ChartFixture();
    s.recordingPath = dir.File("run.wav");
    Message error;
    ASSERT_TRUE(ExportChartBitmap(s, "kW", error)) << error;
    EXPECT_EQ(ChartBitmapPath(s), dir.File("run.wav.bmp"));

    Picture expected = MakePowerChart();
    DrawPowerChart(expected, s, "kW");
    const QImage saved(QString::fromStdString(dir.File("run.wav.bmp")));
    ASSERT_EQ(saved.size(), QSize(271, 244));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected.Image());

    // Again: the file is replaced.
    s.maxPower = 99;
    ASSERT_TRUE(ExportChartBitmap(s, "kW", error)) << error;
    EXPECT_NE(QImage(QString::fromStdString(dir.File("run.wav.bmp"))).convertToFormat(QImage::Format_RGB32),
              expected.Image());
}

TEST(ChartExport, FailuresAreReportedWithTheFileName)
{
    test::EnsureGuiApp();
    MeasurementState s = test::ChartFixture();
    Message error;
    EXPECT_FALSE(ExportChartBitmap(s, "kW", error));  // nothing opened
    EXPECT_FALSE(error.empty());
    s.recordingPath = "/nonexistent-folder/run.wav";
    EXPECT_FALSE(ExportChartBitmap(s, "kW", error));
    EXPECT_NE(error.Text().find("/nonexistent-folder/run.wav.bmp"), std::string::npos) << error;
}

TEST(ProgramFonts, TheChartFontIsBoldTahomaOfElevenPixels)
{
    test::EnsureGuiApp();
    const ProgramFontsStatus status = LoadProgramFonts();
    const QFontInfo chart(ChartFont());
    EXPECT_TRUE(chart.bold());
    EXPECT_EQ(chart.pixelSize(), 11);
    if (!status.tahoma)
        GTEST_SKIP() << "no Tahoma look-alike on this system";
    // Tahoma itself where the system has it, else its stand-in of the same proportions.
    EXPECT_EQ(chart.family(), QFontDatabase::families().contains("Tahoma") ? "Tahoma" : "DejaVu Sans Condensed");
    EXPECT_TRUE(status.msSansSerif);
    EXPECT_EQ(QFontInfo(StandardFont()).family(), "MS Sans Serif");
}

}  // namespace
}  // namespace ventrolla
