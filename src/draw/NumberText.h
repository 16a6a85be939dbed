#pragma once
// Numbers as the charts write them.

#include <string>

namespace ventrolla {

// A whole number as plain decimal text ("1000", "-20"); a number with a
// fraction keeps up to 7 significant digits ("2.5").
std::string ChartNumberText(double value);

}  // namespace ventrolla
