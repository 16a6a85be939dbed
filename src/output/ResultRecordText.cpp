#include "output/ResultRecordText.h"

#include "output/NumberText.h"

namespace ventrolla {

std::string ResultRecordText(const MeasurementState& state, std::string_view decimalSeparator)
{
    std::string text = "cas;otacky;vykon;kroutak;\r\n";
    for (int i = 2; i <= state.fittedLast; ++i) {
        const size_t f = static_cast<size_t>(i);
        const size_t k = f - 2;
        if (f >= state.fittedTime.size() || f >= state.fittedRpm.size() || k >= state.powerValues.size() ||
            k >= state.torqueValues.size())
            continue;
        for (const float value : {state.fittedTime[f], state.fittedRpm[f], state.powerValues[k], state.torqueValues[k]}) {
            text += SingleText(value, decimalSeparator);
            text += ';';
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace ventrolla
