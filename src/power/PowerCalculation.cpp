#include "power/PowerCalculation.h"

#include "measurement/Numeric.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ventrolla {

namespace {

// A value that came out of a step, or nothing when the step could not be done.
inline std::optional<double> Finite(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    return x;
}

}  // namespace

std::string_view PowerFailureBox(PowerFailure failure)
{
    switch (failure) {
    case PowerFailure::FinalDrive: return VehicleBoxCaption(&VehicleInputs::txtprev1);
    case PowerFailure::Gear: return VehicleBoxCaption(&VehicleInputs::txtprev2);
    case PowerFailure::WheelSize: return VehicleBoxCaption(&VehicleInputs::r1);
    case PowerFailure::Mass: return VehicleBoxCaption(&VehicleInputs::tvaha);
    case PowerFailure::Temperature: return VehicleBoxCaption(&VehicleInputs::txtteplota);
    case PowerFailure::Pressure: return VehicleBoxCaption(&VehicleInputs::txttlak);
    case PowerFailure::FrontalArea: return VehicleBoxCaption(&VehicleInputs::txtplocha);
    case PowerFailure::Losses: return VehicleBoxCaption(&VehicleInputs::txtztr);
    default: return {};
    }
}

std::string_view PowerFailureReason(PowerFailure failure)
{
    if (!PowerFailureBox(failure).empty())
        return kNoUsableNumberText;
    switch (failure) {
    case PowerFailure::Curve: return "Křivka otáček nemá použitelný průběh.";
    case PowerFailure::NoPositivePower: return "Zvolený úsek nedává kladný výkon.";
    case PowerFailure::TooLarge: return "Výsledek je příliš velký.";
    default: return {};
    }
}

std::string PowerFailureSentence(PowerFailure failure)
{
    if (failure == PowerFailure::None)
        return {};
    std::string text(kPowerNotComputedText);
    text += ' ';
    text += PowerFailureReason(failure);
    if (const std::string_view box = PowerFailureBox(failure); !box.empty()) {
        text += " \"";
        text += box;
        text += '"';
    }
    return text;
}

std::optional<double> RunScalingFactor(double m0)
{
    const auto f = CheckedDivide(m0 - (m0 - 57.0) / 2.4, m0);
    if (!f)
        return std::nullopt;
    if (*f > 1.0)
        return CheckedDivide(m0 - (m0 - 57.0) / 8.0, m0);
    return f;
}

bool CalculatePower(MeasurementState& s, const VehicleInputs& vehicle, PowerFailure* failure)
{
    const auto fail = [failure](PowerFailure why) {
        if (failure)
            *failure = why;
        return false;
    };
    if (failure)
        *failure = PowerFailure::None;

    // 1. Every calculation starts from zero.
    s.maxPower = 0;
    s.maxPowerRpm = 0;
    s.maxTorque = 0;
    s.maxTorqueRpm = 0;
    s.powerAxisMax = 0.0;
    s.torqueAxisMax = 0.0;
    s.powerChartRpmMax = 0;
    s.powerValues.assign(1, 0.0f);
    s.torqueValues.assign(1, 0.0f);
    s.resultRpm.assign(1, 0.0f);

    // 2. The boxes.
    const double finalDrive = NumberAtStart(vehicle.txtprev1);
    const double gear = NumberAtStart(vehicle.txtprev2);
    const double rim = NumberAtStart(vehicle.r1);
    const double tyreWidth = NumberAtStart(vehicle.r2);
    const double tyreProfile = NumberAtStart(vehicle.r3);
    const double mass = NumberAtStart(vehicle.tvaha);
    const double temperature = NumberAtStart(vehicle.txtteplota);
    const double pressure = NumberAtStart(vehicle.txttlak);
    const double area = NumberAtStart(vehicle.txtplocha);
    const double drag = NumberAtStart(vehicle.txttreni);
    const double losses = NumberAtStart(vehicle.txtztr);
    const double unitFactor = UnitFactor(vehicle.unit);

    // 3. Wheel diameter in metres.
    const auto wheel = Finite((rim * 2.54 + tyreWidth * (tyreProfile / 1000.0) * 2.0) / 100.0);
    if (!wheel)
        return fail(PowerFailure::WheelSize);
    // 4. Air density in kg/m³.
    const double kelvin = temperature + 273.15;
    const auto density = CheckedDivide(100.0 * pressure, kelvin * 287.05);
    if (!density)
        return fail(kelvin == 0.0 || !std::isfinite(kelvin) ? PowerFailure::Temperature : PowerFailure::Pressure);
    // 5. Air correction factor.
    const auto pressureRatio = CheckedDivide(990.0, pressure);
    if (!pressureRatio)
        return fail(PowerFailure::Pressure);
    const auto correction = Finite(1.18 * *pressureRatio * std::sqrt(kelvin / 298.0) - 0.18);
    if (!correction)
        return fail(kelvin < 0.0 ? PowerFailure::Temperature : PowerFailure::Pressure);
    // 6. Mass term: mass in pounds times the correction, over 32 and over 550.
    const auto massTerm = Finite(mass * *correction * 2.20462262185 / 32.0 / 550.0);
    if (!massTerm)
        return fail(PowerFailure::Mass);
    const auto dragArea = Finite(area / 1000.0 * 10.7639104167);
    if (!dragArea)
        return fail(PowerFailure::FrontalArea);
    const double ratio = gear * finalDrive;
    const auto keptShare = Finite((100.0 - losses) / 100.0);
    if (!keptShare)
        return fail(PowerFailure::Losses);

    // 7. The previous sample starts at fitted sample 1.
    const size_t fitted = std::min(s.fittedRpm.size(), s.fittedTime.size());
    if (fitted < 2)
        return fail(PowerFailure::Curve);
    const double previousRpmStart = s.fittedRpm[1];
    double previousTime = s.fittedTime[1];

    auto roadSpeed = [&](double rpm) { return CheckedDivide(0.06 * 3.14 * *wheel * rpm, ratio); };
    // The road speed of the previous sample; it is the same formula on the
    // same speed, so each sample's value is carried to the next one.
    std::optional<double> vPrevious;

    // 8. First pass.
    const size_t results = s.fittedLast >= 2 ? static_cast<size_t>(s.fittedLast) - 1 : 1;
    s.powerValues.reserve(results);
    s.torqueValues.reserve(results);
    s.resultRpm.reserve(results);
    for (int i = 2; i <= s.fittedLast; ++i) {
        const size_t k = static_cast<size_t>(i) - 2;
        if (k > 0) {
            s.powerValues.resize(k + 1, 0.0f);
            s.torqueValues.resize(k + 1, 0.0f);
            s.resultRpm.resize(k + 1, 0.0f);
        }
        if (static_cast<size_t>(i) >= fitted)
            return fail(PowerFailure::Curve);
        const double rpm = s.fittedRpm[static_cast<size_t>(i)];
        const double time = s.fittedTime[static_cast<size_t>(i)];

        if (i == 2)
            vPrevious = roadSpeed(previousRpmStart);
        const auto v = roadSpeed(rpm);
        if (!v || !vPrevious) {
            if (gear == 0.0)
                return fail(PowerFailure::Gear);
            if (finalDrive == 0.0)
                return fail(PowerFailure::FinalDrive);
            return fail(PowerFailure::TooLarge);
        }
        const auto acceleration = CheckedDivide(*v - *vPrevious, time - previousTime);
        if (!acceleration)
            return fail(time == previousTime ? PowerFailure::Curve : PowerFailure::TooLarge);
        const auto w = Finite(*v * *v * *v * *dragArea * *density * drag * 0.000007);
        if (!w)
            return fail(PowerFailure::TooLarge);
        const auto wheelPower = Finite(*massTerm * *acceleration * (*v + *w));
        if (!wheelPower)
            return fail(PowerFailure::TooLarge);
        const auto power = CheckedDivide(*wheelPower, *keptShare);
        if (!power)
            return fail(*keptShare == 0.0 ? PowerFailure::Losses : PowerFailure::TooLarge);
        const auto powerSingle = ToSingle(*power);
        if (!powerSingle)
            return fail(PowerFailure::TooLarge);
        s.powerValues[k] = *powerSingle;

        const auto torque = CheckedDivide(*power * 9549.0, rpm);
        if (!torque)
            return fail(rpm == 0.0 ? PowerFailure::Curve : PowerFailure::TooLarge);
        const auto torqueSingle = ToSingle(*torque);
        if (!torqueSingle)
            return fail(PowerFailure::TooLarge);
        s.torqueValues[k] = *torqueSingle;
        s.resultRpm[k] = static_cast<float>(rpm);

        if (*power > s.maxPower) {
            const auto p = ToInt16(*power);
            const auto n = ToInt16(rpm);
            if (!p || !n)
                return fail(PowerFailure::TooLarge);
            s.maxPower = *p;
            s.maxPowerRpm = *n;
        }
        if (*torque > s.maxTorque) {
            const auto t = ToInt16(*torque);
            const auto n = ToInt16(rpm);
            if (!t || !n)
                return fail(PowerFailure::TooLarge);
            s.maxTorque = *t;
            s.maxTorqueRpm = *n;
        }
        vPrevious = v;
        previousTime = time;
    }

    // 9, 10. Run-wide scaling from M0, the highest first-pass power.
    const auto scaling = RunScalingFactor(s.maxPower);
    if (!scaling) {
        // No positive power: a box that makes every power 0 or negative is named.
        if (mass <= 0.0)
            return fail(PowerFailure::Mass);
        if (*wheel <= 0.0)
            return fail(PowerFailure::WheelSize);
        if (*keptShare <= 0.0)
            return fail(PowerFailure::Losses);
        return fail(PowerFailure::NoPositivePower);
    }
    const double f = *scaling;

    // 11. Second pass: scaling, unit, maxima and the engine-speed top.
    for (size_t k = 0; k < s.powerValues.size(); ++k) {
        const auto power = ToSingle(unitFactor * f * s.powerValues[k]);
        const auto torque = ToSingle(f * s.torqueValues[k]);
        if (!power || !torque)
            return fail(PowerFailure::TooLarge);
        s.powerValues[k] = *power;
        s.torqueValues[k] = *torque;
        const double rpm = s.resultRpm[k];
        if (*power > s.powerAxisMax) {
            const auto p = ToInt16(*power);
            const auto n = ToInt16(rpm);
            if (!p || !n)
                return fail(PowerFailure::TooLarge);
            s.powerAxisMax = *power;
            s.maxPower = *p;
            s.maxPowerRpm = *n;
        }
        if (*torque > s.torqueAxisMax) {
            const auto t = ToInt16(*torque);
            const auto n = ToInt16(rpm);
            if (!t || !n)
                return fail(PowerFailure::TooLarge);
            s.torqueAxisMax = *torque;
            s.maxTorque = *t;
            s.maxTorqueRpm = *n;
        }
        if (rpm > s.powerChartRpmMax) {
            const auto n = ToInt16(rpm);
            if (!n)
                return fail(PowerFailure::TooLarge);
            s.powerChartRpmMax = *n;
        }
    }

    // 12. Axis tops.
    const auto rpmTop = ToInt16(1000.0 * RoundHalfEven((s.powerChartRpmMax + 2000.0) / 1000.0));
    if (!rpmTop)
        return fail(PowerFailure::TooLarge);
    s.powerChartRpmMax = *rpmTop;
    s.torqueAxisMax = 50.0 * RoundHalfEven((s.torqueAxisMax + 50.0) / 50.0);
    s.powerAxisMax = 25.0 * RoundHalfEven((s.powerAxisMax + 25.0) / 25.0);
    return true;
}

}  // namespace ventrolla
