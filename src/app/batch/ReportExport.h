#pragma once
// The printed test report's files without a window: the inputs the page takes
// from the vehicle boxes and the system, the chart bitmap beside the
// recording, and the whole report as the batch command writes it. The window
// side (the preview and the print dialog) is in ReportRequest.h.

#include "draw/Picture.h"
#include "measurement/MeasurementState.h"
#include "measurement/Message.h"
#include "output/ReportPage.h"
#include "power/VehicleInputs.h"

#include <QLocale>

#include <string>
#include <string_view>

namespace ventrolla {

// The locale of the interface language `code` ("" and "CZ" Czech, "EN",
// "SK"): the system's when it speaks that language (its own forms kept),
// else the language's usual one (cs_CZ, en_GB, sk_SK).
QLocale LanguageLocale(const std::string& code);

// The page's centred last line: the program, the maker and the maker's web address.
std::string ReportCreditLine();

// The page's inputs: the vehicle boxes' texts as typed and the unit text of
// `Combo1`, with the program's version, today's date in the short date
// format of the interface language (the system's own when it speaks that
// language: LanguageLocale) and the system's decimal separator.
ReportInputs MakeReportInputs(const VehicleInputs& vehicle, std::string_view unitText);

// Saves `chart` (the picture of `pct2` as it stands) as the recording's path
// + "_report.bmp", through a temporary file. On failure returns false and a
// message naming the file.
bool SaveReportBitmap(const MeasurementState& state, const Picture& chart, Message& error);

// The report without a window (`ventrolla analyse … --export report`): draws
// the small power chart as the recomputation leaves it, saves it as
// recordingPath + "_report.bmp" and writes recordingPath + "_report.html".
// Needs the application object (QGuiApplication, offscreen is fine) and the
// program's fonts (LoadProgramFonts), as ExportChartBitmap does. On failure
// returns false and a message naming the file.
bool ExportReport(const MeasurementState& state, const VehicleInputs& vehicle, std::string_view unitText,
                  Message& error);

}  // namespace ventrolla
