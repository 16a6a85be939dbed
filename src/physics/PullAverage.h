#pragma once
// Several pulls of one recording made into one measurement.
//
// Agreement: each pull's torque curve is compared with that of the pull that
//     covers the widest engine-speed range: its scale is the median ratio of
//     the two over their common range (the ratio of their peaks where they
//     share too little). Repeated pulls differ by a few per cent, a pull in
//     another gear by the square of the gears' ratio (30 % and more between
//     neighbouring gears), part throttle by more. Pulls whose scales lie
//     within kAgreeTolerance (20 %) of each other agree; the largest such
//     group is used when it holds more than half of the pulls, otherwise
//     nothing is (the user must choose).
// Mean: on kPhysicsSamples engine speeds evenly over the range every used pull
//     covers, the mean of the pulls (each read by linear interpolation in
//     engine speed). With directions, the mean of the two directions' means,
//     which cancels a constant grade and a steady wind to first order.
// Interval: the pull-to-pull scatter as a 95 % interval of the mean (Student's
//     t with the scatter's degrees of freedom: pulls − 1, with directions
//     pulls − 2, pooled within each direction), combined in quadrature with
//     the mean of the pulls' own timing bands. One pull (or one each way)
//     gives no scatter: its band is the timing band alone.

#include <string>
#include <vector>

namespace ventrolla {

inline constexpr double kAgreeTolerance = 0.20;

// One pull evaluated with the vehicle boxes (SI units, uncorrected): engine
// speed rising, power W, torque Nm, their band half-widths, and the tractive
// force N the flat-road model needs at the wheels.
struct PullCurve {
    std::vector<double> rpm, power, torque, powerBand, torqueBand, force;
};

// Which pulls agree (see above); all false when no majority agrees.
std::vector<bool> AgreeingPulls(const std::vector<PullCurve>& pulls);

// The two-sided 95 % quantile of Student's t with `dof` degrees of freedom
// (dof >= 1); the normal 1.96 beyond the table.
double StudentT95(int dof);

struct AveragedCurve {
    bool ok = false;  // false: the pulls share no engine-speed range
    std::vector<double> rpm, power, torque, powerBand, torqueBand;
    // (mean force of direction b − that of direction a) / 2 over the range, N;
    // set only when both directions are present.
    bool hasForceDifference = false;
    double forceDifference = 0.0;
};

// The mean of `pulls` with its interval; `directions` holds 'a', 'b' or 0 per pull.
AveragedCurve AveragePulls(const std::vector<const PullCurve*>& pulls, const std::vector<char>& directions,
                           int samples);

// The sample standard deviation of `values` in % of their mean (with
// directions: pooled within each direction); negative when not known.
double SpreadPercent(const std::vector<double>& values, const std::vector<char>& directions);

// The directions of `count` pulls from a directions text (empty, "alternate"
// or one a/b per pull); nothing when the text does not fit.
bool DirectionsOf(const std::string& text, int count, std::vector<char>& directions);

}  // namespace ventrolla
