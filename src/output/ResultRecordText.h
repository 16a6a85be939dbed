#pragma once
// The record text that the recomputation hands to the results grid: a header
// line of field names and one line per result sample, every field ended by ";"
// and every line by CR LF.

#include "measurement/MeasurementState.h"

#include <string>
#include <string_view>

namespace ventrolla {

// The grid's text before any result: the header and one empty record.
inline constexpr std::string_view kEmptyResultRecordText = "cas;otacky;vykon;kroutak;\r\n;;;;\r\n";

// "cas;otacky;vykon;kroutak;" and, for fitted samples i = 2..fittedLast,
// fittedTime(i);fittedRpm(i);powerValues(i − 2);torqueValues(i − 2);
// A sample without a result (a calculation that ended early) gives no line.
std::string ResultRecordText(const MeasurementState& state, std::string_view decimalSeparator);

}  // namespace ventrolla
