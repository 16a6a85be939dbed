#include "draw/ChartExport.h"

#include "draw/PictureAreas.h"
#include "measurement/FileIo.h"

namespace ventrolla {

std::string ChartBitmapPath(const MeasurementState& state)
{
    return state.recordingPath + ".bmp";
}

bool ExportChartBitmap(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize)
{
    if (state.recordingPath.empty()) {
        error = Message().Phrase(kNoRecordingOpen);
        return false;
    }
    Picture pct2 = MakePowerChart();
    DrawPowerChart(pct2, state, unitText, localize);
    return pct2.SaveBitmap(ChartBitmapPath(state), error);
}

}  // namespace ventrolla
