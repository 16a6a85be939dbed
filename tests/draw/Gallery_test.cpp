// Draws every picture area as the program shows it after an analysis and keeps
// PNG copies when VENTROLLA_DRAW_PNG_DIR is set, for looking at them.

#include "DrawTestSupport.h"

#include "analysis/ColumnMap.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/PulseView.h"
#include "draw/SignalView.h"
#include "draw/SpeedChart.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ventrolla {
namespace {

TEST(Gallery, EveryAreaAfterAnAnalysis)
{
    test::EnsureGuiApp();
    MeasurementState s = test::ChartFixture();
    // A recording behind the pulses: a damped spike at every pulse position.
    s.sampleStore.assign(44 + 10 * 44100 + 200, 128);
    for (int g = 1; g <= 1000; ++g)
        for (int j = 0; j < 40; ++j)
            s.sampleStore[static_cast<size_t>(s.pulsePos[g]) + j] =
                static_cast<uint8_t>(128 + 100 * std::exp(-j / 8.0) * std::cos(j * 0.9));

    Picture pct = MakeSpeedChart();
    Picture pcttmp = MakeSpeedChartCopy();
    Picture pct4 = MakePulseView();
    Picture pcttmp2 = MakePulseGridCopy();
    Picture pct2 = MakePowerChart();
    Picture pct22 = MakeLargePowerChart();
    Picture picture3 = MakeSignalView();

    // The empty charts of the start-up.
    DrawSpeedGrid(pct, pct4, 8000);
    DrawPowerChartFrame(pct2, 120, 120, 8000);
    test::SaveForViewing(pct, "startup_pct");
    test::SaveForViewing(pct4, "startup_pct4");
    test::SaveForViewing(pct2, "startup_pct2");

    pct.SetBackColor(kWhite);
    pct2.SetBackColor(kWhite);
    pct4.SetBackColor(kWhite);
    DrawSpeedGrid(pct, pct4, s.rpmScaleMax);
    DrawSpeedChartBackground(pct, BuildSpeedChartBackground(s, kSpeedChartArea.widthTwips, kSpeedChartArea.heightTwips));
    SaveChartBackgrounds(pct, pct4, pcttmp, pcttmp2);
    DrawSpeedCurve(pct, pcttmp, s, false);
    test::SaveForViewing(pct, "pct");
    DrawSpeedCurve(pct, pcttmp, s, true);
    test::SaveForViewing(pct, "pct_expert");
    DrawPowerChart(pct2, s, "kW");
    test::SaveForViewing(pct2, "pct2");
    DrawPowerChart(pct22, s, "kW");
    test::SaveForViewing(pct22, "pct22");
    DrawPulsePanel(pct4, pcttmp2, s, 0, 2685 - 405);
    test::SaveForViewing(pct4, "pct4");
    DrawSignalPanel(picture3, s, 0, false, 2685 - 405);
    test::SaveForViewing(picture3, "picture3");

    EXPECT_GT(test::CountColor(pct, kSpeedCurveColor, 0, 0, 507, 251), 300);
}

}  // namespace
}  // namespace ventrolla
