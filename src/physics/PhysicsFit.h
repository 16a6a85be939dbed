#pragma once
// The first step of the physical model: the fit of the pulse series, which
// depends on the pulses, the stretch and the pulses per revolution only,
// never on the vehicle boxes. A window keeps it while the user types into a
// box and reruns only the cheap evaluation (PhysicalModel.h).
//
// Road:  the pulses of the stretch (and up to kFitMargin beyond it, where the
//        pull goes on) are cleaned and counted (PulseCleaning.h); each counted
//        run is scanned for pulls (PullFinding.h); the time of each pulse of a
//        pull is fitted against the engine's revolutions θ with a smoothing
//        spline (SmoothingSpline.h), whose penalty is weighted by (n / n̄)⁶ so
//        that the roughness it holds down is that of the acceleration, evenly
//        along the pull.
// Ends:  the curve covers the pull from its first to its last full-throttle
//        moment, or exactly the stretch where the stretch cuts into a longer
//        pull: there the spline rests on kFitMargin of the pull beyond the
//        stretch, so the end is measured with data on both sides. Where the
//        data themselves end, the spline's outermost segment rests on one
//        side only and follows the last pulses' scatter by several per cent:
//        the curve stops one segment inside, and a little more where the
//        band there is still more than three times the pull's median, so that
//        it covers at least 95 % of the pull's engine speeds and stops at most
//        0.15 s short of each end.
// Table: each pull is sampled at kPhysicsSamples engine speeds evenly over its
//        range: θ, time, the spline's slope and curvature with those of its
//        less smoothed and shifted-knot variants, and the covariance of slope
//        and curvature. The evaluation reads only this table.

#include "physics/PulseTiming.h"

#include <vector>

namespace ventrolla {

inline constexpr int kPhysicsSamples = 99;
inline constexpr double kFitMargin = 0.3;  // s

enum class FitFailure { None, PulsesPerRev, TooFewPulses, NoPull };

struct SpeedJump {
    double timeStart = 0.0, timeEnd = 0.0;  // seconds of recording time
    double rpmStart = 0.0, rpmEnd = 0.0;
};

struct PullFit {
    double start = 0.0, end = 0.0;  // seconds: what the curve covers
    // kPhysicsSamples points, engine speed rising evenly.
    std::vector<double> rpm, time;
    std::vector<double> slope, curvature;                 // t'(θ) s/rev, t''(θ) s/rev²
    std::vector<double> detailedSlope, detailedCurvature;  // a sixteenth of the smoothing
    std::vector<double> shiftedSlope, shiftedCurvature;    // knots moved by half a segment (empty: none)
    std::vector<double> varSlope, covSlopeCurvature, varCurvature;  // σ² included
    std::vector<SpeedJump> jumps;
    int pulsesUsed = 0, pulsesRejected = 0;
    double timingScatter = 0.0;  // s
};

struct PhysicsFit {
    FitFailure failure = FitFailure::None;
    bool ok() const { return failure == FitFailure::None; }
    std::vector<PullFit> pulls;  // in time order
    int pulsesRejected = 0, pulsesBridged = 0;  // by the cleaning of the stretch
};

// The fit over the stretch [from, to] (seconds of recording time, either order).
PhysicsFit FitPhysics(const PulseSeries& pulses, double from, double to);

}  // namespace ventrolla
