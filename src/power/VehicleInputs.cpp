#include "power/VehicleInputs.h"

#include <array>

namespace ventrolla {

namespace {
constexpr std::array<std::string_view, 3> kUnitNames = {"kW", "HP", "PS"};
constexpr std::array<double, 3> kUnitFactors = {1.0, 1.341, 1.3596216173039};
}  // namespace

std::string_view PowerUnitName(PowerUnit unit)
{
    const int index = static_cast<int>(unit);
    if (index < 0 || index >= static_cast<int>(kUnitNames.size()))
        return {};
    return kUnitNames[static_cast<size_t>(index)];
}

std::optional<PowerUnit> PowerUnitFromName(std::string_view name)
{
    for (size_t i = 0; i < kUnitNames.size(); ++i)
        if (kUnitNames[i] == name)
            return static_cast<PowerUnit>(i);
    return std::nullopt;
}

double UnitFactor(PowerUnit unit)
{
    const int index = static_cast<int>(unit);
    if (index < 0 || index >= static_cast<int>(kUnitFactors.size()))
        return 1.0;
    return kUnitFactors[static_cast<size_t>(index)];
}

}  // namespace ventrolla
