#pragma once
// The vehicle data and the power unit, as the boxes of the power frame hold
// them. Texts are kept as typed; the calculation reads the number at their
// start (0 when there is none).

#include "power/BoxTable.h"
#include "power/VehicleBoxes.h"

#include <optional>
#include <string>
#include <string_view>

namespace ventrolla {

// The entries of `Combo1`, by list index.
enum class PowerUnit : int {
    Kilowatt = 0,       // "kW"
    Horsepower = 1,     // "HP"
    Pferdestaerke = 2,  // "PS"
};

// The text the list shows for a unit ("kW", "HP", "PS").
std::string_view PowerUnitName(PowerUnit unit);

// The unit whose list text is `name` (exact), or nothing.
std::optional<PowerUnit> PowerUnitFromName(std::string_view name);

// Power in the unit per kilowatt: 1, 1.341 and 1.3596216173039.
double UnitFactor(PowerUnit unit);

// The boxes of VehicleBoxes.h (final drive, gear, wheel, mass, air, frontal
// area, drag, losses, altitude) as typed, and the unit.
struct VehicleInputs {
#define VENTROLLA_VEHICLE_MEMBER(member, key, option, caption, defaultText, help, kind) \
    std::string member = defaultText;
    VENTROLLA_VEHICLE_BOXES(VENTROLLA_VEHICLE_MEMBER)
#undef VENTROLLA_VEHICLE_MEMBER
    PowerUnit unit = PowerUnit::Kilowatt;  // `Combo1`
};

using VehicleBox = BoxRow<VehicleInputs>;

// Every vehicle box, in the order of the options' help.
inline constexpr VehicleBox kVehicleBoxes[] = {
#define VENTROLLA_VEHICLE_ROW(member, key, option, caption, defaultText, help, kind) \
    {key, option, caption, defaultText, help, BoxKind::kind, &VehicleInputs::member},
    VENTROLLA_VEHICLE_BOXES(VENTROLLA_VEHICLE_ROW)
#undef VENTROLLA_VEHICLE_ROW
};

// The caption of the vehicle box `member` holds.
constexpr const char* VehicleBoxCaption(std::string VehicleInputs::*member)
{
    const VehicleBox* box = FindBox(kVehicleBoxes, member);
    return box ? box->caption : "";
}


}  // namespace ventrolla
