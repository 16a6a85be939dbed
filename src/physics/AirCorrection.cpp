#include "physics/AirCorrection.h"

#include <cmath>

namespace ventrolla {

namespace {
constexpr double kZeroCelsius = 273.15;
constexpr double kDryGasConstant = 287.058;
constexpr double kVapourGasConstant = 461.495;
}  // namespace

std::string_view CorrectionName(CorrectionStandard standard)
{
    switch (standard) {
    case CorrectionStandard::None: return "bez korekce";
    case CorrectionStandard::SaeJ1349: return "SAE J1349";
    case CorrectionStandard::Din70020: return "DIN 70020";
    case CorrectionStandard::Eec80_1269: return "EHS 80/1269";
    case CorrectionStandard::Iso1585: return "ISO 1585";
    }
    return "";
}

std::string_view CorrectionId(CorrectionStandard standard)
{
    switch (standard) {
    case CorrectionStandard::None: return "none";
    case CorrectionStandard::SaeJ1349: return "sae-j1349";
    case CorrectionStandard::Din70020: return "din-70020";
    case CorrectionStandard::Eec80_1269: return "eec-80-1269";
    case CorrectionStandard::Iso1585: return "iso-1585";
    }
    return "";
}

std::optional<CorrectionStandard> CorrectionFromId(std::string_view id)
{
    for (int i = 0; i <= 4; ++i) {
        const auto s = static_cast<CorrectionStandard>(i);
        if (CorrectionId(s) == id)
            return s;
    }
    return std::nullopt;
}

double SaturationPressureHpa(double temperatureC)
{
    return 6.1078 * std::pow(10.0, 7.5 * temperatureC / (temperatureC + 237.3));
}

double DryPressureHpa(const AirState& air)
{
    return air.pressureHpa - air.relativeHumidity * SaturationPressureHpa(air.temperatureC);
}

double AirDensity(const AirState& air)
{
    const double t = air.temperatureC + kZeroCelsius;
    const double vapour = air.relativeHumidity * SaturationPressureHpa(air.temperatureC) * 100.0;
    const double dry = air.pressureHpa * 100.0 - vapour;
    return dry / (kDryGasConstant * t) + vapour / (kVapourGasConstant * t);
}

std::optional<double> CorrectionFactor(CorrectionStandard standard, const AirState& air)
{
    const double t = air.temperatureC + kZeroCelsius;
    const double dryKpa = DryPressureHpa(air) / 10.0;
    if (!(t > 0.0) || !(air.pressureHpa > 0.0) || !(dryKpa > 0.0))
        return std::nullopt;
    switch (standard) {
    case CorrectionStandard::None:
        return 1.0;
    case CorrectionStandard::SaeJ1349:
        return 1.176 * (99.0 / dryKpa) * std::sqrt(t / 298.0) - 0.176;
    case CorrectionStandard::Din70020:
        return (1013.0 / air.pressureHpa) * std::sqrt(t / 293.0);
    case CorrectionStandard::Eec80_1269:
    case CorrectionStandard::Iso1585:
        return std::pow(99.0 / dryKpa, 1.2) * std::pow(t / 298.0, 0.6);
    }
    return std::nullopt;
}

bool CorrectionFactorValid(CorrectionStandard standard, double factor)
{
    if (standard == CorrectionStandard::None)
        return std::isfinite(factor);
    return factor >= 0.8 && factor <= 1.25;
}

}  // namespace ventrolla
