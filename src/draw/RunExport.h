#pragma once
// The files of one run for sharing, beside the recording like the other
// outputs: the power chart as PNG and SVG, the result curve as CSV and the
// test report as a PDF page with real text.
//
//   RECORDING.png  the enlarged power chart (pct22) as the window draws it
//   RECORDING.svg  the same chart drawn as vectors (lines and text)
//   RECORDING.csv  "rpm,power,torque", one line per result sample, "." decimal
//                  point whatever the locale, UTF-8, lines ending in "\n"
//   RECORDING.pdf  the report page (the same HTML as RECORDING_report.html,
//                  laid out by Qt's rich-text engine onto A4 pages; the text
//                  stays text, the chart is the report's bitmap)
//
// Every file goes through the safe writer (measurement/FileIo.h); on failure
// a function returns false and a message naming the file. The pictures need
// the application object (QGuiApplication, offscreen is fine) and the
// program's fonts.

#include "draw/PowerChart.h"
#include "measurement/MeasurementState.h"
#include "measurement/Message.h"
#include "output/ReportPage.h"

#include <QRectF>

#include <string>
#include <string_view>

class QPainter;

namespace ventrolla {

std::string RunChartPngPath(const std::string& recordingPath);
std::string RunChartSvgPath(const std::string& recordingPath);
std::string RunCurveCsvPath(const std::string& recordingPath);
std::string RunReportPdfPath(const std::string& recordingPath);

// The power chart of DrawPowerChart drawn with vectors into `rect` (one unit
// of `rect` for one pixel of the window's chart).
void DrawPowerChartVector(QPainter& painter, const QRectF& rect, const MeasurementState& state,
                          std::string_view unitText, const LocalizeFn& localize = {});

// The result curve's CSV text.
std::string RunCurveCsv(const MeasurementState& state);

bool ExportRunChartPng(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize = {});
bool ExportRunChartSvg(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize = {});
bool ExportRunCurveCsv(const MeasurementState& state, Message& error);
// The report page of `inputs` with the chart picture `chart` (pct2 as it stands).
bool ExportRunReportPdf(const MeasurementState& state, const ReportInputs& inputs, const Picture& chart,
                        Message& error);

}  // namespace ventrolla
