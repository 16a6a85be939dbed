#pragma once
// The chart bitmap: the small power chart saved next to the recording.

#include "draw/Picture.h"
#include "draw/PowerChart.h"
#include "measurement/MeasurementState.h"
#include "measurement/Message.h"

#include <string>
#include <string_view>

namespace ventrolla {

// The file name of the chart bitmap: the recording's path + ".bmp".
std::string ChartBitmapPath(const MeasurementState& state);

// Draws the small power chart `pct2` as the recomputation leaves it (white,
// grid, curves, maximum labels) and saves it as the recording's path +
// ".bmp", through a temporary file renamed over the old one. `unitText` is
// the unit the power values are in ("kW", "HP" or "PS"). Needs the
// application object (QGuiApplication, offscreen is fine) and the program's
// fonts (LoadProgramFonts). On failure returns false and a message naming the file.
bool ExportChartBitmap(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize = {});

}  // namespace ventrolla
