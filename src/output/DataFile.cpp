/*
 * Writes the last calculation as plain text beside the recording. DataFileText builds one CR LF
 * line per fitted sample from fittedTime and fittedRpm at index i and from powerValues and
 * torqueValues at i - 2. It pads each value through PrintedNumber. WriteDataFile passes the
 * finished text to WriteFileSafely under the recording's path plus ".dat".
 */
#include "output/DataFile.h"

#include "measurement/FileIo.h"
#include "output/NumberText.h"

namespace ventrolla {

namespace {
constexpr size_t kZoneWidth = 14;
}

std::string DataFilePath(const std::string& recordingPath)
{
    return recordingPath + ".dat";
}

std::string PrintedNumber(float value, std::string_view decimalSeparator)
{
    std::string text = SingleText(value, decimalSeparator);
    // SingleText never returns an empty string, since zero and non-finite values give "0", so
    // text[0] always exists.
    if (text[0] != '-')
        text.insert(text.begin(), ' ');
    text += ' ';
    return text;
}

std::string DataFileText(const MeasurementState& state, std::string_view decimalSeparator)
{
    std::string text;
    // When fittedLast is below 2 the loop does not run and the file is empty.
    for (int i = 2; i <= state.fittedLast; ++i) {
        const size_t f = static_cast<size_t>(i);
        // The results start two samples after the fitted arrays, so power and torque at k = i - 2
        // belong to fitted sample i.
        const size_t k = f - 2;
        if (f >= state.fittedTime.size() || f >= state.fittedRpm.size() || k >= state.powerValues.size() ||
            k >= state.torqueValues.size())
            continue;
        size_t column = 0;  // characters written on this line
        bool first = true;
        for (const float value : {state.fittedTime[f], state.fittedRpm[f], state.powerValues[k], state.torqueValues[k]}) {
            if (!first) {
                // This rounds column up to the next multiple of 14. After " 3100 " (6 characters)
                // the next field starts at 14. After a 15-character field it starts at 28. At
                // exactly 14 no blanks are added.
                const size_t zoneStart = (column + kZoneWidth - 1) / kZoneWidth * kZoneWidth;
                text.append(zoneStart - column, ' ');
                column = zoneStart;
            }
            first = false;
            const std::string field = PrintedNumber(value, decimalSeparator);
            text += field;
            column += field.size();
        }
        text += "\r\n";
    }
    return text;
}

bool WriteDataFile(const std::string& path, const MeasurementState& state, Message& error)
{
    const std::string text = DataFileText(state, SystemDecimalSeparator());
    return WriteFileSafely(path, [&](const ByteSink& sink) { return sink(text.data(), text.size()); }, error);
}

bool ExportDataFile(const MeasurementState& state, Message& error)
{
    return WriteDataFile(DataFilePath(state.recordingPath), state, error);
}

}  // namespace ventrolla
