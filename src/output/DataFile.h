#pragma once
// The data file: the results of the last calculation as plain text next to
// the recording, one line per fitted sample 2..fittedLast with time, engine
// speed, power and torque in print zones of 14 characters, CR LF line ends.

#include "measurement/MeasurementState.h"
#include "measurement/Message.h"

#include <string>
#include <string_view>

namespace ventrolla {

// The recording's full path with ".dat" appended ("run.wav" gives "run.wav.dat").
std::string DataFilePath(const std::string& recordingPath);

// One value as it is printed: a blank (or the minus sign) before it, a blank after it.
std::string PrintedNumber(float value, std::string_view decimalSeparator);

// The whole file. Each field starts at the next print zone (columns 1, 15, 29,
// 43); a value longer than its zone pushes the next field to the zone after.
// A sample without a result (a calculation that ended early) gives no line.
std::string DataFileText(const MeasurementState& state, std::string_view decimalSeparator);

// Writes DataFileText with the system's decimal separator to `path` through a
// temporary file, so a failed write leaves an earlier file whole. On failure
// returns false and a message naming the file.
bool WriteDataFile(const std::string& path, const MeasurementState& state, Message& error);

// WriteDataFile to DataFilePath(state.recordingPath).
bool ExportDataFile(const MeasurementState& state, Message& error);

}  // namespace ventrolla
