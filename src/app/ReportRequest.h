#pragma once
// The printed test report, window side: the inputs the page takes from the
// main window and the system, the chart bitmap, the request of the button
// "Tisk výsledků" (save the chart, then show the preview `frm_tisk` modally)
// and the same files written without a window for the batch command.

#include "draw/Picture.h"
#include "measurement/MeasurementState.h"
#include "output/ReportPage.h"
#include "power/VehicleInputs.h"

#include <string>
#include <string_view>

class QWidget;

namespace ventrolla {

// The page's centred last line: the program, the maker and the maker's web address.
std::string ReportCreditLine();

// The page's inputs: the vehicle boxes' texts as typed and the unit text of
// `Combo1`, with the program's version, today's date in the system's short
// date format and the system's decimal separator.
ReportInputs MakeReportInputs(const VehicleInputs& vehicle, std::string_view unitText);

// Saves `chart` (the picture of `pct2` as it stands) as the recording's path
// + "_report.bmp", through a temporary file. On failure returns false and a
// message naming the file.
bool SaveReportBitmap(const MeasurementState& state, const Picture& chart, std::string& error);

// The report request of `MyButton11`: saves the chart bitmap, then opens the
// preview `frm_tisk` modally over `owner`; the preview writes the page and
// shows it. Returns when the preview is closed. A file that cannot be written
// is reported in a message box and no preview opens.
void RequestReport(QWidget* owner, const MeasurementState& state, const Picture& pct2, const VehicleInputs& vehicle,
                   std::string_view unitText);

// The report without a window (`ventrolla analyse … --export report`): draws
// the small power chart as the recomputation leaves it, saves it as
// recordingPath + "_report.bmp" and writes recordingPath + "_report.html".
// Needs the application object (QGuiApplication, offscreen is fine) and the
// program's fonts (LoadProgramFonts), as ExportChartBitmap does. On failure
// returns false and a message naming the file.
bool ExportReport(const MeasurementState& state, const VehicleInputs& vehicle, std::string_view unitText,
                  std::string& error);

}  // namespace ventrolla
