#include "draw/NumberText.h"

#include <cmath>
#include <cstdio>

namespace ventrolla {

std::string ChartNumberText(double value)
{
    char buffer[64];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

}  // namespace ventrolla
