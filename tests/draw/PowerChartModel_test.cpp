// The physical model's additions to the power chart: the band behind the
// power curve, the correction line and the speed-jump warning, each drawn
// only for the physical model's results.

#include "DrawTestSupport.h"

#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/ProgramFonts.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

int CountColour(const Picture& p, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < p.PixelHeight(); ++y)
        for (int x = 0; x < p.PixelWidth(); ++x)
            n += p.PixelAt(x, y) == colour;
    return n;
}

// A power curve from 2000 to 6000 rev/min with a band of ±3 kW.
MeasurementState Results()
{
    MeasurementState s;
    for (int k = 0; k < 99; ++k) {
        const float rpm = 2000.0f + 4000.0f * k / 98.0f;
        const float power = 20.0f + 30.0f * k / 98.0f;
        s.resultRpm.push_back(rpm);
        s.powerValues.push_back(power);
        s.torqueValues.push_back(power * 9549.0f / rpm);
        s.powerLow.push_back(power - 3.0f);
        s.powerHigh.push_back(power + 3.0f);
    }
    s.maxPower = 50;
    s.maxPowerRpm = 6000;
    s.maxTorque = 95;
    s.maxTorqueRpm = 2000;
    s.powerAxisMax = 75;
    s.torqueAxisMax = 150;
    s.powerChartRpmMax = 8000;
    s.correctionName = "EHS 80/1269";
    s.correctionFactor = 0.987;
    return s;
}

QImage Chart(const MeasurementState& s)
{
    Picture p = MakePowerChart();
    DrawPowerChart(p, s, "kW");
    return p.Image();
}

TEST(PowerChartModel, AdditionsAreDrawnOnlyForThePhysicalModel)
{
    test::EnsureGuiApp();
    LoadProgramFonts();
    MeasurementState classic = Results();
    MeasurementState bare = classic;
    bare.powerLow.clear();
    bare.powerHigh.clear();
    bare.correctionName.clear();
    // Lists the classic calculation does not fill change nothing without the flag.
    EXPECT_EQ(Chart(classic), Chart(bare));

    MeasurementState physical = Results();
    physical.physicalModel = true;
    Picture p = MakePowerChart();
    DrawPowerChart(p, physical, "kW");
    EXPECT_GT(CountColour(p, kPowerBandColor), 300);  // about 6 kW high over 4000 rev/min
    EXPECT_GT(CountColour(p, kModelNoteColor), 20);
    EXPECT_EQ(CountColour(p, kFailureReasonColor), 0);

    // A jump of engine speed adds the warning in dark red.
    physical.speedJumpTime = {2.5f};
    physical.speedJumpRpm = {4200.0f};
    Picture warned = MakePowerChart();
    DrawPowerChart(warned, physical, "kW");
    EXPECT_GT(CountColour(warned, kFailureReasonColor), 40);
}

// The torque band is drawn too, and the captions of the physical model's
// chart (the maxima, the correction and what the bands are) stand where no
// curve or band runs: on the enlarged chart every pixel of the curves and
// bands stays as the curves alone left it, even with a flat torque curve
// through the captions' usual rows.
TEST(PowerChartModel, TheCaptionsStandClearOfTheCurvesAndBothBandsAreDrawn)
{
    test::EnsureGuiApp();
    LoadProgramFonts();
    MeasurementState s = Results();
    s.physicalModel = true;
    for (size_t k = 0; k < s.resultRpm.size(); ++k) {
        // About 40 pixels under the top of the enlarged chart: through the usual rows of the captions.
        s.torqueValues[k] = 139.0f;
        s.torqueLow.push_back(135.0f);
        s.torqueHigh.push_back(143.0f);
    }
    for (Picture chart : {MakeLargePowerChart(), MakePowerChart()}) {
        Picture curves = chart;
        DrawPowerCurves(curves, s);
        DrawPowerChart(chart, s, "kW", [](const std::string& t) { return t; });
        EXPECT_GT(CountColour(chart, kTorqueBandColor), 500);
        EXPECT_GT(CountColour(chart, kPowerBandColor), 300);
        if (chart.PixelWidth() < 400)
            continue;  // the small chart has no free room for all of them: drawn, where they fit
        int covered = 0;
        for (int y = 0; y < chart.PixelHeight(); ++y)
            for (int x = 0; x < chart.PixelWidth(); ++x) {
                const QRgb c = curves.PixelAt(x, y);
                const bool shown = c == kPowerCurveColor || c == kTorqueCurveColor || c == kPowerBandColor ||
                                   c == kTorqueBandColor;
                covered += shown && chart.PixelAt(x, y) != c;
            }
        EXPECT_EQ(covered, 0) << "curve or band pixels under a caption";
        EXPECT_GT(CountColour(chart, kModelNoteColor), 40) << "the correction and the band's caption";
        EXPECT_GT(CountColour(chart, kMaxPowerColor), 20);
        EXPECT_GT(CountColour(chart, kMaxTorqueColor), 20);
    }
}

}  // namespace
}  // namespace ventrolla
