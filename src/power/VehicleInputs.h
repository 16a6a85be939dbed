#pragma once
// The vehicle data and the power unit, as the boxes of the power frame hold
// them. Texts are kept as typed; the calculation reads the number at their
// start (0 when there is none).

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

struct VehicleInputs {
    std::string txtprev1 = "3.9";      // final-drive ratio
    std::string txtprev2 = "3.8";      // ratio of the gear of the run
    std::string r1 = "13";             // rim diameter, inches
    std::string r2 = "165";            // tyre width, mm
    std::string r3 = "70";             // tyre profile, % of the width
    std::string tvaha = "1000";        // vehicle mass, kg
    std::string txtteplota = "25";     // air temperature, °C
    std::string txttlak = "1018";      // air pressure, hPa
    std::string txtplocha = "1715";    // frontal area, thousandths of a square metre
    std::string txttreni = "0.32";     // drag coefficient
    std::string txtztr = "15";         // transmission losses, %
    std::string txtvyska = "350";      // altitude, m (shown, used in no formula)
    PowerUnit unit = PowerUnit::Kilowatt;  // `Combo1`
};

}  // namespace ventrolla
