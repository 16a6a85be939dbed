#pragma once
// The physical power model: engine power and torque from the motion of the
// car, beside the classic calculation (power/PowerCalculation.h), which it
// leaves untouched. Two steps:
//
// Fit:     the pulses of the stretch, timed to a fraction of a sample
//          (PulseTiming.h), cleaned, split into pulls and fitted, one smoothing
//          spline per pull (PhysicsFit.h). It reads no vehicle box and is kept
//          by the window while the user types.
// Evaluation (here): from a fit, the vehicle boxes and the choice of pull:
// Model:   v = ω_e · r / (i_g · i_f), r = (rim × 25.4 mm + 2 × width × profile) / 2,
//          P = (λ·m·a + ½·ρ·c_d·A·v² + c_rr·m·g) · v / η, η = 1 − losses / 100,
//          torque = P / ω_e, wheel power = P · η. ρ from AirCorrection.h.
//          Power, torque and wheel power are multiplied by the correction
//          factor of the chosen standard.
// Band:    per pull, ± two standard deviations of power and torque,
//          propagated from the scatter of the pulse times about the fit
//          (widened for correlated scatter), combined with what the smoothing
//          and the knots may have bent; it widens where the pull's ends rest
//          on data from one side only.
// Pulls:   the result is one pull (`PhysicsInputs::pull`) or the average of
//          the pulls that agree (PullAverage.h: agreement, the mean on a
//          common engine-speed grid, directions, the 95 % interval).
// Jumps:   where the engine speed rises more than 2.5 times as fast as the
//          median of the pull (wheelspin, a slipping clutch), a warning names
//          the time and engine speed.
//
// Wiring, after a successful analysis of the record `state`:
//
//   const PulseSeries pulses = PulseSeriesFromRecord(state, analysis.signal, analysis.pulsesPerRevText);
//   const PhysicsFit fit = FitPhysics(pulses, from, to);   // keep while only boxes change
//   const PhysicsResult r = EvaluatePhysics(fit, vehicle, model);
//   if (!r.ok()) show LocalizeText of PhysicsFailureReason and PhysicsFailureBox
//   (or PhysicsFailureSentence for the batch command).

#include "physics/AirCorrection.h"
#include "physics/ModelBoxes.h"
#include "physics/PhysicsFit.h"
#include "physics/PulseTiming.h"
#include "power/VehicleInputs.h"

#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

// Typical rolling-resistance coefficient of passenger-car radial tyres on dry
// asphalt (0.010–0.015 in vehicle-dynamics texts, e.g. Gillespie,
// "Fundamentals of Vehicle Dynamics", ch. 10; Wong, "Theory of Ground
// Vehicles", ch. 1).
inline constexpr double kDefaultRollingResistance = 0.013;
inline constexpr double kGravity = 9.80665;

// The model's own settings, as texts the user typed; an empty text takes the default.
// The boxes of ModelBoxes.h: rollingResistanceText (c_rr; default
// kDefaultRollingResistance), inertiaFactorText (λ; default 1.04 + 0.0025 ·
// (i_g · i_f)²), humidityText (relative humidity in %; default dry air).
struct PhysicsInputs {
#define VENTROLLA_MODEL_MEMBER(member, key, option, caption, defaultText, help, kind) \
    std::string member = defaultText;
    VENTROLLA_MODEL_BOXES(VENTROLLA_MODEL_MEMBER)
#undef VENTROLLA_MODEL_MEMBER
    CorrectionStandard correction = kDefaultCorrection;
    int pull = 0;                       // the pull to take, from 1; 0: the average of those that agree
    // The direction of each pull: empty (not known), "alternate" (1st, 3rd, …
    // one way, 2nd, 4th, … back), or one letter a or b per pull found.
    std::string directionsText;
};

using ModelBox = BoxRow<PhysicsInputs>;

// Every box of the physical model, in the order of the options' help.
inline constexpr ModelBox kModelBoxes[] = {
#define VENTROLLA_MODEL_ROW(member, key, option, caption, defaultText, help, kind) \
    {key, option, caption, defaultText, help, BoxKind::kind, &PhysicsInputs::member},
    VENTROLLA_MODEL_BOXES(VENTROLLA_MODEL_ROW)
#undef VENTROLLA_MODEL_ROW
};

// The caption of the model box `member` holds ("" for none).
constexpr const char* ModelBoxCaption(std::string PhysicsInputs::*member)
{
    const ModelBox* box = FindBox(kModelBoxes, member);
    return box ? box->caption : "";
}

// The key of the model box that `member` holds ("" for none).
// (A loop of its own: it names the kept boxes' keys at compile time, where
// GCC does not take the comparison of FindBox's pointer with null.)
constexpr const char* ModelBoxKey(std::string PhysicsInputs::*member)
{
    for (const ModelBox& box : kModelBoxes)
        if (box.member == member)
            return box.key;
    return "";
}

// True when `text` is a directions text the model can read (as above),
// whatever number of pulls it is later used with.
bool DirectionsTextValid(const std::string& text);

// The default rotating-mass factor for the overall ratio i_g · i_f.
double DefaultInertiaFactor(double overallRatio);

enum class PhysicsFailure {
    None,
    FinalDrive,         // "Stálý převod:" is 0 or negative
    Gear,               // "Převod stupně:"
    WheelSize,          // the rim and tyre give no positive diameter
    Mass,               // "Váha vozu v kg:"
    Temperature,        // "Teplota vzduchu:" outside −50..60 °C
    Pressure,           // "Tlak vzduchu hpa:" outside 500..1150 hPa
    FrontalArea,        // "Čelní plocha vozu:" negative
    DragCoefficient,    // "Koeficient tření:" negative
    Losses,             // "Ztráty v %" outside 0..99.9
    RollingResistance,  // "Valivý odpor:" outside 0..0.1, or no plain number
    InertiaFactor,      // "Součinitel rotačních hmot:" below 1 or above 5, or no plain number
    Humidity,           // "Vlhkost vzduchu v %:" outside 0..100 (or leaving too little dry air)
    PulsesPerRev,       // "Impulzů za otáčku:" 0 or negative
    TooFewPulses,       // the stretch holds too few usable pulses
    NoPull,             // no full-throttle pull in the stretch
    NoPositivePower,    // the pull gives no positive power
    TooLarge,           // a result too large to hold (absurd vehicle data)
    NoSuchPull,         // the chosen pull is not among those found
    PullsDisagree,      // several pulls, and no majority of them agrees
    Directions,         // "Směry tahů:" holds more or fewer letters than pulls found
    NoCommonRange,      // the agreeing pulls share no engine-speed range
    CorrectionRange,    // the air gives a correction factor outside the standard's valid range
};

// The box's caption (empty when no box is to blame), the Czech reason, and
// the whole sentence on one line as the classic calculation words it.
std::string_view PhysicsFailureBox(PhysicsFailure failure);
std::string_view PhysicsFailureReason(PhysicsFailure failure);
std::string PhysicsFailureSentence(PhysicsFailure failure);

// Shown with a result that has jumps of engine speed.
inline constexpr std::string_view kSpeedJumpWarning = "Nepravděpodobný skok otáček (prokluz kol nebo spojky)";

// One pull found in the stretch, as the result lists it.
struct PullSummary {
    int index = 0;                  // from 1, in time order
    double start = 0.0, end = 0.0;  // seconds its curve covers
    double rpmStart = 0.0, rpmEnd = 0.0;
    char direction = 0;             // 'a', 'b' or 0 (not known)
    bool used = false;              // part of the result
    // Its own maxima (chosen unit, corrected, one decimal) and where they lie.
    double maxPower = 0.0, maxPowerRpm = 0.0, maxTorque = 0.0, maxTorqueRpm = 0.0;
    std::string note;               // Czech sentence (e.g. why it was left out), or empty
    // Its own curve (chosen unit, corrected), for drawing it thinly behind the mean.
    std::vector<float> rpm, power, torque;
};

// The Czech note of a pull left out of the average, and of one not chosen.
inline constexpr std::string_view kPullDisagreesNote =
    "Tah se neshoduje s ostatními (jiný převodový stupeň nebo částečný plyn), do průměru nezahrnut.";
inline constexpr std::string_view kPullNotChosenNote = "Tah nebyl zvolen.";

struct PhysicsResult {
    PhysicsFailure failure = PhysicsFailure::None;
    bool ok() const { return failure == PhysicsFailure::None; }

    // 99 samples over the pull's engine-speed range, rising.
    std::vector<float> resultRpm;
    std::vector<double> resultTime;       // recording time at each sample, seconds
    std::vector<float> powerValues;       // engine power in the chosen unit, corrected
    std::vector<float> torqueValues;      // Nm, corrected
    std::vector<float> wheelPowerValues;  // power at the wheels in the chosen unit, corrected
    std::vector<float> powerLow, powerHigh;
    std::vector<float> torqueLow, torqueHigh;

    // Maxima of the curves with one decimal, and the engine speed where they occur.
    double maxPower = 0.0, maxPowerRpm = 0.0;
    double maxTorque = 0.0, maxTorqueRpm = 0.0;
    // The band at the power peak: its 95 % interval (chosen unit, corrected).
    double maxPowerLow = 0.0, maxPowerHigh = 0.0;

    CorrectionStandard correction = kDefaultCorrection;
    double correctionFactor = 1.0;
    // The times the result curve covers, seconds of recording time (of the
    // used pulls: the first one's start and the last one's end).
    double pullStart = 0.0, pullEnd = 0.0;
    // Every pull found, used or not. Also filled when the pulls disagree, so
    // that the message can name them.
    std::vector<PullSummary> pulls;
    int pullsUsed = 0;
    // Sample standard deviation of the used pulls' peaks in % of their mean
    // (with directions: within each direction); negative: not known (one pull).
    double peakPowerSpread = -1.0, peakTorqueSpread = -1.0;
    // The road grade in % that the two directions' difference implies
    // (direction a uphill positive), when both directions were driven.
    double gradeEstimate = 0.0;
    bool hasGradeEstimate = false;
    std::vector<SpeedJump> jumps;           // each to be shown with kSpeedJumpWarning

    // What went in, for the report.
    double inertiaFactor = 0.0, rollingResistance = 0.0, airDensity = 0.0;
    int pulsesUsed = 0, pulsesRejected = 0, pulsesBridged = 0;
    double timingScatter = 0.0;  // standard deviation of the pulse times about the fit, s
};

// The evaluation of a fit. Never a partial result: on failure only
// `failure` is set (and `pulls`, when they disagree or the choice is wrong).
PhysicsResult EvaluatePhysics(const PhysicsFit& fit, const VehicleInputs& vehicle, const PhysicsInputs& model);

// Both steps over the stretch [from, to] (seconds of recording time, in
// either order).
PhysicsResult CalculatePhysicalPower(const PulseSeries& pulses, const VehicleInputs& vehicle,
                                     const PhysicsInputs& model, double from, double to);

// One pull's number, times and engine speeds: "1: 2.1–7.0 s, 1500–6500".
std::string PullText(const PullSummary& pull);

// Every pull found, by PullText, separated by "; ", for the message that
// asks the user to choose.
std::string PullListText(const PhysicsResult& result);

}  // namespace ventrolla
