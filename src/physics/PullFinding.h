#pragma once
// Finding the full-throttle pulls in a counted run of pulses.
//
// A recording seldom holds one clean pull: the driver cruises, opens the
// throttle, pulls to the redline (sometimes into the rev limiter), lifts off,
// coasts, changes gear and pulls again. A pull is a sustained rise of engine
// speed; everything else is left out by these rules:
//
// Scan:     engine speed n and its rise dn/dt from a quadratic t(θ) fitted to
//           the pulses within about ±0.1 s of each point (at least 8 pulses),
//           a point about every quarter of that window. Coarse, but it follows
//           a sudden change of throttle that one spline would smear.
// Rising:   points where the rise exceeds kMinimumRise (50 rev/min per s).
//           Steady cruising and coasting stay below it; lift-off, gear changes
//           and engine braking go negative.
// Strong:   within each rising stretch, only points above kPullThreshold (a
//           tenth) of the stretch's strong rise (its 90th percentile) count,
//           so a slow creep before the throttle opens is no part of the pull.
// Bridged:  a dip shorter than kMergeGap (0.2 s) in which engine speed falls
//           by less than kMergeDrop (10 %) is bridged (a wheel hop, a slipping
//           clutch) only when the rise after it is itself sustained and climbs
//           above where the dip began. The rev limiter's bounce is never
//           bridged: each of its rises is short and tops out at the redline.
//           So a pull ends at the limiter's first cut, or at the lift-off.
// Sustained: a pull lasts at least kMinimumPullSeconds (0.5 s), gains at
//           least kMinimumGain (300 rev/min) and holds kMinimumPullPulses
//           (30) pulses; a blip of the throttle, a bounce off the limiter or
//           a short surge is none.
// Ends:     the scan sees a change of throttle about 0.1 s early, so the
//           opening and closing of the throttle are trimmed off: while the
//           rise itself changes faster than kTransientRate (2) times the
//           pull's median rise per second, the end moves inwards, by at most
//           kMaximumTrim (0.3 s). The scan's window sees the change coming
//           half a window early, so a trimmed end then moves back out by
//           kWindowShare (0.8) of the half-window, towards the moment the
//           throttle reached (or left) its stop. Where the user's stretch begins or ends
//           inside the rise, the stretch's end is taken as it is: the user
//           has said where full throttle is.
//
// The rules read only the pulses, never the vehicle boxes.

#include <vector>

namespace ventrolla {

inline constexpr double kMinimumRise = 50.0;          // rev/min per s
inline constexpr double kPullThreshold = 0.1;         // share of the stretch's strong rise
inline constexpr double kMergeGap = 0.2;              // s
inline constexpr double kMergeDrop = 0.10;            // share of engine speed
inline constexpr double kMinimumPullSeconds = 0.5;    // s
inline constexpr double kMinimumGain = 300.0;         // rev/min
inline constexpr int kMinimumPullPulses = 30;
inline constexpr double kTransientRate = 2.0;         // per second, times the median rise
inline constexpr double kMaximumTrim = 0.3;           // s at each end
inline constexpr double kWindowShare = 0.8;

struct LocalScan {
    std::vector<double> theta, time, rpm, rise;
    double halfWindow = 0.0;  // s, the half-width of each point's window
};

// The scan of one counted run: θ in revolutions, times in seconds.
LocalScan ScanRun(const std::vector<double>& theta, const std::vector<double>& time);

struct FoundPull {
    double start = 0.0, end = 0.0;          // seconds, the throttle's opening and closing trimmed off
    double riseStart = 0.0, riseEnd = 0.0;  // seconds, the whole rise as the scan sees it
};

// The pulls of one scanned run, in time order.
std::vector<FoundPull> FindPulls(const LocalScan& scan);

}  // namespace ventrolla
