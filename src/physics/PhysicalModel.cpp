#include "physics/PhysicalModel.h"

#include "measurement/Numeric.h"
#include "physics/PullAverage.h"
#include "power/PowerCalculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace ventrolla {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBandSigmas = 2.0;
// Air a car is measured in: the model refuses what no road can have (a
// pressure typed as "1,013" reads as 1 hPa).
constexpr double kLowestTemperature = -50.0, kHighestTemperature = 60.0;  // °C
constexpr double kLowestPressure = 500.0, kHighestPressure = 1150.0;      // hPa

struct Vehicle {
    double ratio = 0.0;   // i_g · i_f
    double radius = 0.0;  // m
    double mass = 0.0;
    double rho = 0.0;
    double dragArea = 0.0;  // c_d · A, m²
    double crr = 0.0;
    double lambda = 0.0;
    double efficiency = 1.0;
};

bool HasText(const std::string& text)
{
    return text.find_first_not_of(" \t") != std::string::npos;
}

// The model's own boxes hold a number and nothing else ("." decimals): a
// comma, a word or an overflow is refused rather than read as 0.
std::optional<double> WholeNumber(const std::string& text)
{
    const size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    if (a == std::string::npos)
        return std::nullopt;
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Engine power (W) for the spline's slope t' (s/rev) and curvature t'' (s/rev²).
double EnginePower(const Vehicle& c, double slope, double curvature)
{
    const double omega = kTwoPi / slope;
    const double alpha = -kTwoPi * curvature / (slope * slope * slope);
    const double v = omega * c.radius / c.ratio;
    const double a = alpha * c.radius / c.ratio;
    const double force = c.lambda * c.mass * a + 0.5 * c.rho * c.dragArea * v * v + c.crr * c.mass * kGravity;
    return force * v / c.efficiency;
}

double EngineTorque(const Vehicle& c, double slope, double curvature)
{
    return EnginePower(c, slope, curvature) * slope / kTwoPi;
}

// Engine speed (rev/min) and its rise (rev/min per s) from the fit at θ.
// Tractive force at the wheels (N) the flat-road model needs.
double TractiveForce(const Vehicle& c, double slope, double curvature)
{
    return EnginePower(c, slope, curvature) * c.efficiency / (kTwoPi / slope * c.radius / c.ratio);
}

// One pull with the vehicle: power, torque and their bands at each point of
// its table. The band is two standard deviations of the scatter's effect,
// widened by what the smoothing and the knots may have bent: the larger
// distance of a less smoothed fit and of a fit on shifted knots, added in
// quadrature.
PullCurve EvaluatePull(const PullFit& p, const Vehicle& car)
{
    PullCurve out;
    const size_t n = p.rpm.size();
    out.rpm = p.rpm;
    for (size_t k = 0; k < n; ++k) {
        const double s = p.slope[k], c = p.curvature[k];
        const double power = EnginePower(car, s, c), torque = EngineTorque(car, s, c);
        // Sensitivities to the slope and curvature, by central differences.
        const double ds = s * 1e-6, dc = std::max(std::fabs(c), 1e-12) * 1e-6;
        const double pS = (EnginePower(car, s + ds, c) - EnginePower(car, s - ds, c)) / (2 * ds);
        const double pC = (EnginePower(car, s, c + dc) - EnginePower(car, s, c - dc)) / (2 * dc);
        const double tS = (EngineTorque(car, s + ds, c) - EngineTorque(car, s - ds, c)) / (2 * ds);
        const double tC = (EngineTorque(car, s, c + dc) - EngineTorque(car, s, c - dc)) / (2 * dc);
        const double vs = p.varSlope[k], vsc = p.covSlopeCurvature[k], vc = p.varCurvature[k];
        const double powerSd = std::sqrt(std::max(0.0, pS * pS * vs + 2 * pS * pC * vsc + pC * pC * vc));
        const double torqueSd = std::sqrt(std::max(0.0, tS * tS * vs + 2 * tS * tC * vsc + tC * tC * vc));
        double powerBias = std::fabs(EnginePower(car, p.detailedSlope[k], p.detailedCurvature[k]) - power);
        double torqueBias = std::fabs(EngineTorque(car, p.detailedSlope[k], p.detailedCurvature[k]) - torque);
        if (k < p.shiftedSlope.size()) {
            powerBias = std::max(powerBias, std::fabs(EnginePower(car, p.shiftedSlope[k], p.shiftedCurvature[k]) - power));
            torqueBias = std::max(torqueBias, std::fabs(EngineTorque(car, p.shiftedSlope[k], p.shiftedCurvature[k]) - torque));
        }
        out.power.push_back(power);
        out.torque.push_back(torque);
        out.powerBand.push_back(kBandSigmas * std::hypot(powerSd, powerBias));
        out.torqueBand.push_back(kBandSigmas * std::hypot(torqueSd, torqueBias));
        out.force.push_back(TractiveForce(car, s, c));
    }
    return out;
}

// Time at engine speed `rpm` along a pull's table (linear, held at the ends).
double TimeAt(const PullFit& p, double rpm)
{
    if (rpm <= p.rpm.front())
        return p.time.front();
    if (rpm >= p.rpm.back())
        return p.time.back();
    const size_t i = static_cast<size_t>(std::upper_bound(p.rpm.begin(), p.rpm.end(), rpm) - p.rpm.begin());
    const double u = (rpm - p.rpm[i - 1]) / (p.rpm[i] - p.rpm[i - 1]);
    return p.time[i - 1] + u * (p.time[i] - p.time[i - 1]);
}

double OneDecimal(double v) { return RoundHalfEven(v * 10.0) / 10.0; }

PhysicsResult Fail(PhysicsFailure failure)
{
    PhysicsResult r;
    r.failure = failure;
    return r;
}

PhysicsFailure FitFailureOf(FitFailure f)
{
    switch (f) {
    case FitFailure::PulsesPerRev: return PhysicsFailure::PulsesPerRev;
    case FitFailure::TooFewPulses: return PhysicsFailure::TooFewPulses;
    case FitFailure::NoPull: return PhysicsFailure::NoPull;
    default: return PhysicsFailure::None;
    }
}

// The vehicle and the air from the boxes, each checked; a failure names the
// box the user typed (an empty model box takes its default).
PhysicsFailure ReadVehicle(const VehicleInputs& vehicle, const PhysicsInputs& model, Vehicle& car, double& factor)
{
    const double finalDrive = NumberAtStart(vehicle.txtprev1);
    const double gear = NumberAtStart(vehicle.txtprev2);
    const double diameter =
        NumberAtStart(vehicle.r1) * 0.0254 + 2.0 * NumberAtStart(vehicle.r2) * NumberAtStart(vehicle.r3) / 100.0 / 1000.0;
    const double mass = NumberAtStart(vehicle.tvaha);
    const double temperature = NumberAtStart(vehicle.txtteplota);
    const double pressure = NumberAtStart(vehicle.txttlak);
    const double area = NumberAtStart(vehicle.txtplocha) / 1000.0;
    const double cd = NumberAtStart(vehicle.txttreni);
    const double losses = NumberAtStart(vehicle.txtztr);
    if (!(finalDrive > 0.0) || !std::isfinite(finalDrive))
        return PhysicsFailure::FinalDrive;
    if (!(gear > 0.0) || !std::isfinite(gear))
        return PhysicsFailure::Gear;
    if (!(diameter > 0.0) || !std::isfinite(diameter))
        return PhysicsFailure::WheelSize;
    if (!(mass > 0.0) || !std::isfinite(mass))
        return PhysicsFailure::Mass;
    if (!(temperature >= kLowestTemperature && temperature <= kHighestTemperature))
        return PhysicsFailure::Temperature;
    if (!(pressure >= kLowestPressure && pressure <= kHighestPressure))
        return PhysicsFailure::Pressure;
    if (!(area >= 0.0) || !std::isfinite(area))
        return PhysicsFailure::FrontalArea;
    if (!(cd >= 0.0) || !std::isfinite(cd))
        return PhysicsFailure::DragCoefficient;
    if (!(losses >= 0.0 && losses < 99.95))
        return PhysicsFailure::Losses;

    car.ratio = gear * finalDrive;
    car.radius = diameter / 2.0;
    car.mass = mass;
    car.dragArea = cd * area;
    car.efficiency = 1.0 - losses / 100.0;
    if (HasText(model.rollingResistanceText)) {
        const auto crr = WholeNumber(model.rollingResistanceText);
        if (!crr)
            return PhysicsFailure::RollingResistance;
        car.crr = *crr;
    } else {
        car.crr = kDefaultRollingResistance;
    }
    if (!(car.crr >= 0.0 && car.crr <= 0.1))
        return PhysicsFailure::RollingResistance;
    if (HasText(model.inertiaFactorText)) {
        const auto lambda = WholeNumber(model.inertiaFactorText);
        if (!lambda || !(*lambda >= 1.0 && *lambda <= 5.0))
            return PhysicsFailure::InertiaFactor;
        car.lambda = *lambda;
    } else {
        // The default follows the gearing: beyond any car's factor only when
        // the ratios typed are no car's.
        car.lambda = DefaultInertiaFactor(car.ratio);
        if (!(car.lambda <= 5.0))
            return PhysicsFailure::Gear;
    }
    AirState air{temperature, pressure, 0.0};
    if (HasText(model.humidityText)) {
        const auto rh = WholeNumber(model.humidityText);
        if (!rh || !(*rh >= 0.0 && *rh <= 100.0))
            return PhysicsFailure::Humidity;
        air.relativeHumidity = *rh / 100.0;
    }
    const auto f = CorrectionFactor(model.correction, air);
    if (!f || !(DryPressureHpa(air) >= kLowestPressure / 2.0))
        return HasText(model.humidityText) ? PhysicsFailure::Humidity : PhysicsFailure::Pressure;
    if (!CorrectionFactorValid(model.correction, *f))
        return PhysicsFailure::CorrectionRange;
    factor = *f;
    car.rho = AirDensity(air);
    return PhysicsFailure::None;
}

}  // namespace

double DefaultInertiaFactor(double overallRatio)
{
    return 1.04 + 0.0025 * overallRatio * overallRatio;
}

std::string_view PhysicsFailureBox(PhysicsFailure failure)
{
    switch (failure) {
    case PhysicsFailure::FinalDrive: return PowerFailureBox(PowerFailure::FinalDrive);
    case PhysicsFailure::Gear: return PowerFailureBox(PowerFailure::Gear);
    case PhysicsFailure::WheelSize: return PowerFailureBox(PowerFailure::WheelSize);
    case PhysicsFailure::Mass: return PowerFailureBox(PowerFailure::Mass);
    case PhysicsFailure::Temperature: return PowerFailureBox(PowerFailure::Temperature);
    case PhysicsFailure::Pressure: return PowerFailureBox(PowerFailure::Pressure);
    case PhysicsFailure::FrontalArea: return PowerFailureBox(PowerFailure::FrontalArea);
    case PhysicsFailure::DragCoefficient: return VehicleBoxCaption(&VehicleInputs::txttreni);
    case PhysicsFailure::Losses: return PowerFailureBox(PowerFailure::Losses);
    case PhysicsFailure::RollingResistance: return ModelBoxCaption(&PhysicsInputs::rollingResistanceText);
    case PhysicsFailure::InertiaFactor: return ModelBoxCaption(&PhysicsInputs::inertiaFactorText);
    case PhysicsFailure::Humidity: return ModelBoxCaption(&PhysicsInputs::humidityText);
    case PhysicsFailure::PulsesPerRev: return "Impulzů za otáčku:";
    case PhysicsFailure::Directions: return "Směry tahů:";
    default: return {};
    }
}

std::string_view PhysicsFailureReason(PhysicsFailure failure)
{
    if (!PhysicsFailureBox(failure).empty())
        return kNoUsableNumberText;
    switch (failure) {
    case PhysicsFailure::TooFewPulses: return "Ve zvoleném úseku je málo použitelných impulzů.";
    case PhysicsFailure::NoPull: return "Ve zvoleném úseku není zrychlení na plný plyn.";
    case PhysicsFailure::NoPositivePower: return PowerFailureReason(PowerFailure::NoPositivePower);
    case PhysicsFailure::TooLarge: return PowerFailureReason(PowerFailure::TooLarge);
    case PhysicsFailure::NoSuchPull: return "Zvolený tah v úseku není.";
    case PhysicsFailure::PullsDisagree:
        return "Tahy se neshodují (jiné převodové stupně?), zvolte jeden tah.";
    case PhysicsFailure::NoCommonRange: return "Použité tahy nemají společný rozsah otáček.";
    case PhysicsFailure::CorrectionRange:
        return "Teplota a tlak vzduchu dávají korekční faktor mimo platný rozsah normy.";
    default: return {};
    }
}

std::string PhysicsFailureSentence(PhysicsFailure failure)
{
    if (failure == PhysicsFailure::None)
        return {};
    std::string text(kPowerNotComputedText);
    text += ' ';
    text += PhysicsFailureReason(failure);
    if (const std::string_view box = PhysicsFailureBox(failure); !box.empty()) {
        text += " \"";
        text += box;
        text += '"';
    }
    return text;
}

bool DirectionsTextValid(const std::string& text)
{
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t.empty() || t == "alternate")
        return true;
    return t.find_first_not_of("ab") == std::string::npos;
}

PhysicsResult EvaluatePhysics(const PhysicsFit& fit, const VehicleInputs& vehicle, const PhysicsInputs& model)
{
    Vehicle car;
    double factor = 1.0;
    if (const PhysicsFailure f = ReadVehicle(vehicle, model, car, factor); f != PhysicsFailure::None)
        return Fail(f);
    if (!fit.ok())
        return Fail(FitFailureOf(fit.failure));

    const double unit = UnitFactor(vehicle.unit);
    const double scale = factor / 1000.0 * unit;  // W → chosen unit, corrected
    const int count = static_cast<int>(fit.pulls.size());

    // Each pull with the vehicle, and its summary.
    std::vector<PullCurve> curves;
    PhysicsResult r;
    for (int k = 0; k < count; ++k) {
        const PullFit& p = fit.pulls[static_cast<size_t>(k)];
        curves.push_back(EvaluatePull(p, car));
        const PullCurve& c = curves.back();
        PullSummary s;
        s.index = k + 1;
        s.start = p.start;
        s.end = p.end;
        s.rpmStart = p.rpm.front();
        s.rpmEnd = p.rpm.back();
        size_t bestP = 0, bestT = 0;
        for (size_t i = 0; i < c.rpm.size(); ++i) {
            bestP = c.power[i] > c.power[bestP] ? i : bestP;
            bestT = c.torque[i] > c.torque[bestT] ? i : bestT;
            s.rpm.push_back(static_cast<float>(c.rpm[i]));
            s.power.push_back(ToSingle(c.power[i] * scale).value_or(0.0f));
            s.torque.push_back(ToSingle(c.torque[i] * factor).value_or(0.0f));
        }
        s.maxPower = OneDecimal(c.power[bestP] * scale);
        s.maxPowerRpm = OneDecimal(c.rpm[bestP]);
        s.maxTorque = OneDecimal(c.torque[bestT] * factor);
        s.maxTorqueRpm = OneDecimal(c.rpm[bestT]);
        r.pulls.push_back(std::move(s));
    }
    std::vector<char> directions;
    if (!DirectionsOf(model.directionsText, count, directions)) {
        r.failure = PhysicsFailure::Directions;
        return r;
    }
    for (int k = 0; k < count; ++k)
        r.pulls[static_cast<size_t>(k)].direction = directions[static_cast<size_t>(k)];

    // The pulls the result rests on.
    std::vector<bool> used(static_cast<size_t>(count), false);
    if (model.pull > 0) {
        if (model.pull > count) {
            r.failure = PhysicsFailure::NoSuchPull;
            return r;
        }
        used[static_cast<size_t>(model.pull - 1)] = true;
        for (PullSummary& s : r.pulls)
            if (s.index != model.pull)
                s.note = kPullNotChosenNote;
    } else {
        used = AgreeingPulls(curves);
        if (std::find(used.begin(), used.end(), true) == used.end()) {
            r.failure = PhysicsFailure::PullsDisagree;
            return r;
        }
        for (int k = 0; k < count; ++k)
            if (!used[static_cast<size_t>(k)])
                r.pulls[static_cast<size_t>(k)].note = kPullDisagreesNote;
    }
    std::vector<const PullCurve*> chosen;
    std::vector<char> chosenDirections;
    std::vector<double> peakPower, peakTorque;
    for (int k = 0; k < count; ++k) {
        if (!used[static_cast<size_t>(k)])
            continue;
        r.pulls[static_cast<size_t>(k)].used = true;
        chosen.push_back(&curves[static_cast<size_t>(k)]);
        chosenDirections.push_back(directions[static_cast<size_t>(k)]);
        const PullCurve& c = curves[static_cast<size_t>(k)];
        peakPower.push_back(*std::max_element(c.power.begin(), c.power.end()));
        peakTorque.push_back(*std::max_element(c.torque.begin(), c.torque.end()));
    }
    const AveragedCurve mean = AveragePulls(chosen, chosenDirections, kPhysicsSamples);
    if (!mean.ok) {
        r.failure = PhysicsFailure::NoCommonRange;
        return r;
    }

    r.correction = model.correction;
    r.correctionFactor = factor;
    r.inertiaFactor = car.lambda;
    r.rollingResistance = car.crr;
    r.airDensity = car.rho;
    r.pullsUsed = static_cast<int>(chosen.size());
    r.peakPowerSpread = SpreadPercent(peakPower, chosenDirections);
    r.peakTorqueSpread = SpreadPercent(peakTorque, chosenDirections);
    if (mean.hasForceDifference) {
        const double sine = std::clamp(mean.forceDifference / (car.mass * kGravity), -0.99, 0.99);
        r.hasGradeEstimate = true;
        r.gradeEstimate = 100.0 * std::tan(std::asin(sine));
    }
    r.pulsesRejected = fit.pulsesRejected;
    r.pulsesBridged = fit.pulsesBridged;
    const PullFit* first = nullptr;
    double scatter = 0.0;
    for (int k = 0; k < count; ++k) {
        if (!used[static_cast<size_t>(k)])
            continue;
        const PullFit& p = fit.pulls[static_cast<size_t>(k)];
        if (!first) {
            first = &p;
            r.pullStart = p.start;
        }
        r.pullEnd = p.end;
        r.pulsesUsed += p.pulsesUsed;
        scatter = std::max(scatter, p.timingScatter);
        for (const SpeedJump& j : p.jumps)
            r.jumps.push_back(j);
    }
    r.timingScatter = scatter;

    // --- The result on its engine-speed grid. ---
    bool anyPositive = false;
    double bestPower = -1e300, bestTorque = -1e300, peakAt = 0.0, torqueAt = 0.0, peakLow = 0.0, peakHigh = 0.0;
    for (size_t k = 0; k < mean.rpm.size(); ++k) {
        const double rpm = mean.rpm[k];
        const double p = mean.power[k] * scale, t = mean.torque[k] * factor;
        const double pb = mean.powerBand[k] * scale, tb = mean.torqueBand[k] * factor;
        // Every value must fit the single-precision lists.
        for (const double v : {p, t, p - pb, p + pb, t - tb, t + tb})
            if (!ToSingle(v))
                return Fail(PhysicsFailure::TooLarge);
        anyPositive = anyPositive || mean.power[k] > 0.0;
        r.resultRpm.push_back(static_cast<float>(rpm));
        r.resultTime.push_back(TimeAt(*first, rpm));
        r.powerValues.push_back(static_cast<float>(p));
        r.torqueValues.push_back(static_cast<float>(t));
        r.wheelPowerValues.push_back(static_cast<float>(p * car.efficiency));
        r.powerLow.push_back(static_cast<float>(p - pb));
        r.powerHigh.push_back(static_cast<float>(p + pb));
        r.torqueLow.push_back(static_cast<float>(t - tb));
        r.torqueHigh.push_back(static_cast<float>(t + tb));
        if (p > bestPower) {
            bestPower = p;
            peakAt = rpm;
            peakLow = p - pb;
            peakHigh = p + pb;
        }
        if (t > bestTorque) {
            bestTorque = t;
            torqueAt = rpm;
        }
    }
    if (!anyPositive)
        return Fail(PhysicsFailure::NoPositivePower);
    // One rounding, to one decimal, half to even.
    r.maxPower = OneDecimal(bestPower);
    r.maxPowerRpm = OneDecimal(peakAt);
    r.maxTorque = OneDecimal(bestTorque);
    r.maxTorqueRpm = OneDecimal(torqueAt);
    r.maxPowerLow = peakLow;
    r.maxPowerHigh = peakHigh;
    return r;
}

PhysicsResult CalculatePhysicalPower(const PulseSeries& pulses, const VehicleInputs& vehicle,
                                     const PhysicsInputs& model, double from, double to)
{
    // A box the user typed is named before the pulses are looked at.
    Vehicle car;
    double factor = 1.0;
    if (const PhysicsFailure f = ReadVehicle(vehicle, model, car, factor); f != PhysicsFailure::None)
        return Fail(f);
    return EvaluatePhysics(FitPhysics(pulses, from, to), vehicle, model);
}

std::string PullText(const PullSummary& p)
{
    char line[160];
    std::snprintf(line, sizeof line, "%d: %.1f–%.1f s, %.0f–%.0f", p.index, p.start, p.end, p.rpmStart, p.rpmEnd);
    return line;
}

std::string PullListText(const PhysicsResult& result)
{
    std::string text;
    for (const PullSummary& p : result.pulls) {
        if (!text.empty())
            text += "; ";
        text += PullText(p);
    }
    return text;
}

}  // namespace ventrolla
