#pragma once
// The air the engine breathes: its density for the drag term, and the factor
// that corrects a measured power to the standard air of a power standard.
//
// Formulas (each from the public description of the standard):
//   SAE J1349 (revision of 2004 and later): cf = 1.176 · (99 / p_d) · √(T / 298) − 0.176,
//     p_d the dry-air pressure in kPa, T the intake air in K; the constant
//     −0.176 stands for the engine's friction, taken as 15 % of its power.
//   DIN 70020: cf = (1013 / p) · √(T / 293), p the total air pressure in hPa
//     (humidity not considered), reference 20 °C and 1013 hPa.
//   EEC 80/1269 as amended by 88/195/EEC (spark-ignition engines):
//     α = (99 / p_d)^1.2 · (T / 298)^0.6, p_d dry pressure in kPa, 25 °C.
//   ISO 1585 (1992 and later, spark ignition, naturally aspirated): the same
//     α = (99 / p_d)^1.2 · (T / 298)^0.6; the EEC directive took it over in 1988,
//     so both give the same number; both are offered because users know both names.
//
// Default: EEC 80/1269. It is the method of the European type approval
// (carried on by UN ECE R85), so its figure is the one printed in a European
// car's registration papers and brochure, which the user compares with; it
// also leaves out the SAE friction assumption, which a whole-car measurement
// cannot know.
//
// Air density (ideal-gas mixture of dry air and water vapour, e.g. the
// "Density of air" formulas in any meteorology text):
//   ρ = p_d / (R_d · T) + p_v / (R_v · T), R_d = 287.058 J/(kg·K), R_v = 461.495 J/(kg·K),
//   p_v = RH · p_sat(t), p_sat(t) = 6.1078 · 10^(7.5·t / (t + 237.3)) hPa (Tetens, 1930).

#include <optional>
#include <string_view>

namespace ventrolla {

enum class CorrectionStandard : int {
    None = 0,
    SaeJ1349 = 1,
    Din70020 = 2,
    Eec80_1269 = 3,
    Iso1585 = 4,
};

inline constexpr CorrectionStandard kDefaultCorrection = CorrectionStandard::Eec80_1269;

// The name shown with a result: "bez korekce" (Czech, to be translated),
// "SAE J1349", "DIN 70020", "EHS 80/1269" (Czech abbreviation), "ISO 1585".
std::string_view CorrectionName(CorrectionStandard standard);
// The batch option's word: "none", "sae-j1349", "din-70020", "eec-80-1269", "iso-1585".
std::string_view CorrectionId(CorrectionStandard standard);
// The standard whose option word is `id` (exact), or nothing.
std::optional<CorrectionStandard> CorrectionFromId(std::string_view id);

struct AirState {
    double temperatureC = 25.0;
    double pressureHpa = 1018.0;      // total (barometric) pressure
    double relativeHumidity = 0.0;    // 0..1; 0 is dry air
};

// Saturation pressure of water vapour over water, hPa (Tetens).
double SaturationPressureHpa(double temperatureC);
// The partial pressure of the dry air, hPa.
double DryPressureHpa(const AirState& air);
// Air density, kg/m³.
double AirDensity(const AirState& air);
// The factor that brings a power measured in `air` to the standard's air
// (corrected = measured × factor); 1 for None. Nothing when the air cannot
// be used (pressure or absolute temperature not positive).
std::optional<double> CorrectionFactor(CorrectionStandard standard, const AirState& air);

// True when `factor` is one a road can give: 0.8..1.25. The EEC directive
// and ISO 1585 call their correction valid within 0.93..1.07 and, beyond it,
// ask for the corrected value with the air stated, not for a refusal; a cold
// winter day at sea level already reaches 0.93. Beyond 0.8..1.25 (about
// 2,000 m of altitude, or air no road has) the factor stems from a mistyped
// box, and the model refuses it. Any factor for None.
bool CorrectionFactorValid(CorrectionStandard standard, double factor);

}  // namespace ventrolla
