#pragma once
// The printed test report: an HTML page next to the recording with the
// maxima, the vehicle data as typed, the chart bitmap and a table of values,
// inside a titled box with the program's name and version.
//
// The page is one line followed by CR LF, in windows-1250 as its META line
// declares. Texts from outside the program (the recording's path, the boxes'
// texts) are written as HTML character references where needed, and the
// bitmap is referred to by its file name relative to the page, so the page
// shows the same whatever the file is called. The captions pass through
// LocalizeText.

#include "measurement/MeasurementState.h"
#include "measurement/Message.h"
#include "power/VehicleInputs.h"

#include <string>

namespace ventrolla {

// What the page takes from outside the measurement record.
struct ReportInputs {
    std::string version;                 // major.minor.revision, e.g. "2.1.14"
    std::string unitText;                // the text of `Combo1` ("kW", "HP", "PS")
    VehicleInputs vehicle;               // txtprev1, txtprev2, r1, r2, r3 and tvaha, as typed
    std::string printDate;               // today's date in the system's short date format
    std::string decimalSeparator = ".";  // the system's decimal separator
    std::string creditLine;              // the centred last line, with the maker's web address
};

// recordingPath + "_report.html" and recordingPath + "_report.bmp".
std::string ReportPagePath(const std::string& recordingPath);
std::string ReportBitmapPath(const std::string& recordingPath);

// The page as UTF-8 text, without the line end.
std::string ReportPageText(const MeasurementState& state, const ReportInputs& inputs);

// The page file's bytes: the page in windows-1250 followed by CR LF.
std::string ReportPageBytes(const MeasurementState& state, const ReportInputs& inputs);

// Writes the page as ReportPagePath(state.recordingPath) through a temporary
// file renamed over the old one. On failure returns false and a message
// naming the file.
bool WriteReportPage(const MeasurementState& state, const ReportInputs& inputs, Message& error);

}  // namespace ventrolla
