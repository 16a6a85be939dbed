#include "physics/PhysicsFit.h"

#include "physics/Median.h"
#include "physics/PulseCleaning.h"
#include "physics/PullFinding.h"
#include "physics/SmoothingSpline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

namespace ventrolla {

namespace {

constexpr int kScanPoints = 400;  // points of the jump search
constexpr double kJumpFactor = 2.5;
constexpr double kRoughnessPower = 6.0;
constexpr double kEndBandFactor = 3.0;
constexpr double kEndRangeShare = 0.025;
constexpr double kMaximumEndTrim = 0.15;  // s
// No pulse time is trusted more closely than a hundredth of a sample of the
// store: below that, scatter is the fit's own approximation, not outliers.
constexpr double kTimingResolution = 1.0 / 44100.0 / 100.0;

double Rpm(const SmoothingSpline& f, double theta) { return 60.0 / f.Slope(theta); }
double RpmRise(const SmoothingSpline& f, double theta)
{
    const double s = f.Slope(theta);
    return -60.0 * f.Curvature(theta) / (s * s * s);
}

// θ in [lo, hi] where the fitted engine speed equals `target` (bisection).
double ThetaAtRpm(const SmoothingSpline& f, double lo, double hi, double target)
{
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (Rpm(f, mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// θ of the pulse time `t` in a run (linear between pulses).
double ThetaAtTime(const std::vector<double>& time, const std::vector<double>& theta, double t)
{
    const auto it = std::lower_bound(time.begin(), time.end(), t);
    if (it == time.begin())
        return theta.front();
    if (it == time.end())
        return theta.back();
    const size_t i = static_cast<size_t>(it - time.begin());
    const double u = (t - time[i - 1]) / (time[i] - time[i - 1]);
    return theta[i - 1] + u * (theta[i] - theta[i - 1]);
}

// The spline of one pull and its table; nothing when the pull is too thin.
std::optional<PullFit> FitPull(const std::vector<double>& theta, const std::vector<double>& time, double start,
                               double end, double fitFrom, double fitTo)
{
    std::vector<double> th, ti;
    for (size_t i = 0; i < time.size(); ++i) {
        if (time[i] >= fitFrom && time[i] <= fitTo) {
            th.push_back(theta[i]);
            ti.push_back(time[i]);
        }
    }
    int inside = 0;
    for (double t : ti)
        inside += t >= start && t <= end ? 1 : 0;
    if (inside < kMinimumPullPulses)
        return std::nullopt;
    // Power comes from dω/dt = −2π t'' / t'³: the same wobble of t'' weighs
    // (n / n̄)³ times more at engine speed n than at the pull's mean speed n̄.
    // The penalty is weighted by the square of that, so the roughness it
    // holds down is that of the acceleration, evenly along the pull.
    const double meanSlope = (ti.back() - ti.front()) / (th.back() - th.front());
    const auto roughness = [&](double at) {
        const auto it = std::lower_bound(th.begin(), th.end(), at);
        const auto i = static_cast<size_t>(std::clamp<long>(it - th.begin(), 0, static_cast<long>(th.size()) - 1));
        const size_t a = i >= 5 ? i - 5 : 0, b = std::min(th.size() - 1, i + 5);
        const double slope = (ti[b] - ti[a]) / (th[b] - th[a]);
        return std::pow(meanSlope / slope, kRoughnessPower);
    };
    const auto fit = SmoothingSpline::Fit(th, ti, 80, kTimingResolution, roughness);
    if (!fit)
        return std::nullopt;
    // The curve's ends: θ at the pull's first and last moments. Where the
    // data end there (no pulses of the pull beyond), the spline's outermost
    // segment rests on one side only and follows the last pulses' scatter by
    // several per cent: the curve ends one segment (1–2 % of the pull)
    // inside. Where the pull goes on past the stretch, the margin carries the
    // spline and the curve reaches the stretch's end exactly.
    double lo = std::clamp(ThetaAtTime(ti, th, start), fit->xMin(), fit->xMax());
    double hi = std::clamp(ThetaAtTime(ti, th, end), fit->xMin(), fit->xMax());
    const bool openStart = lo < fit->xMin() + fit->segmentWidth();
    const bool openEnd = hi > fit->xMax() - fit->segmentWidth();
    if (openStart)
        lo = fit->xMin() + fit->segmentWidth();
    if (openEnd)
        hi = fit->xMax() - fit->segmentWidth();
    if (!(hi > lo))
        return std::nullopt;
    double rpmLo = Rpm(*fit, lo), rpmHi = Rpm(*fit, hi);
    if (!(rpmHi > rpmLo) || !std::isfinite(rpmLo) || !std::isfinite(rpmHi))
        return std::nullopt;
    // At such an end, a stretch whose rise is more than kEndBandFactor times
    // as uncertain as the pull's median is left out too, but never more than
    // kEndRangeShare of the pull's engine speeds, and the segment and this
    // together never more than kMaximumEndTrim of time: the curve still
    // covers 95 % of the pull.
    {
        constexpr int kPoints = 200;
        std::vector<double> width(kPoints), at(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            at[i] = ThetaAtRpm(*fit, lo, hi, rpmLo + (rpmHi - rpmLo) * i / (kPoints - 1));
            const double sl = fit->Slope(at[i]), cu = fit->Curvature(at[i]);
            const double rise = -60.0 * cu / (sl * sl * sl);
            const double dS = 180.0 * cu / (sl * sl * sl * sl), dC = -60.0 / (sl * sl * sl);
            const double sd = fit->StdDev(at[i], dS, dC);
            double bent = std::fabs(-60.0 * fit->DetailedCurvature(at[i]) / std::pow(fit->DetailedSlope(at[i]), 3) - rise);
            if (fit->HasShifted())
                bent = std::max(bent, std::fabs(-60.0 * fit->ShiftedCurvature(at[i]) /
                                                    std::pow(fit->ShiftedSlope(at[i]), 3) - rise));
            width[i] = rise > 0.0 ? std::hypot(sd, bent) / rise : 1e9;
        }
        const double limit = kEndBandFactor * Median(width);
        const int most = static_cast<int>(kEndRangeShare * (kPoints - 1));
        int first = 0, last = kPoints - 1;
        while (openStart && first < most && width[first] > limit)
            ++first;
        while (openEnd && last > kPoints - 1 - most && width[last] > limit)
            --last;
        lo = at[first];
        hi = at[last];
        // Never more than kMaximumEndTrim of time at either end.
        const double loLimit = ThetaAtTime(ti, th, start + kMaximumEndTrim);
        const double hiLimit = ThetaAtTime(ti, th, end - kMaximumEndTrim);
        if (lo > loLimit && loLimit < hi)
            lo = loLimit;
        if (hi < hiLimit && hiLimit > lo)
            hi = hiLimit;
        rpmLo = Rpm(*fit, lo);
        rpmHi = Rpm(*fit, hi);
        if (!(rpmHi > rpmLo))
            return std::nullopt;
    }

    PullFit p;
    p.start = openStart ? std::max(start, fit->Value(lo)) : start;
    p.end = openEnd ? std::min(end, fit->Value(hi)) : end;
    for (size_t i = 0; i < th.size(); ++i)
        if (fit->kept()[i])
            ++p.pulsesUsed;
    p.pulsesRejected = static_cast<int>(th.size()) - p.pulsesUsed;
    p.timingScatter = fit->residualSigma();
    for (int k = 0; k < kPhysicsSamples; ++k) {
        const double rpm = rpmLo + (rpmHi - rpmLo) * k / (kPhysicsSamples - 1);
        const double at = ThetaAtRpm(*fit, lo, hi, rpm);
        p.rpm.push_back(rpm);
        p.time.push_back(fit->Value(at));
        p.slope.push_back(fit->Slope(at));
        p.curvature.push_back(fit->Curvature(at));
        p.detailedSlope.push_back(fit->DetailedSlope(at));
        p.detailedCurvature.push_back(fit->DetailedCurvature(at));
        if (fit->HasShifted()) {
            p.shiftedSlope.push_back(fit->ShiftedSlope(at));
            p.shiftedCurvature.push_back(fit->ShiftedCurvature(at));
        }
        const auto c = fit->SlopeCurvatureCovariance(at);
        p.varSlope.push_back(c[0]);
        p.covSlopeCurvature.push_back(c[1]);
        p.varCurvature.push_back(c[2]);
    }

    // Jumps of engine speed: where it rises more than 2.5 times as fast as
    // the median of the pull (wheelspin, a slipping clutch).
    std::vector<double> rise(kScanPoints), at(kScanPoints);
    for (int i = 0; i < kScanPoints; ++i) {
        at[i] = lo + (hi - lo) * i / (kScanPoints - 1);
        rise[i] = RpmRise(*fit, at[i]);
    }
    const double typical = Median(rise);
    for (int i = 0; i < kScanPoints; ++i) {
        if (!(typical > 0.0) || rise[i] <= kJumpFactor * typical)
            continue;
        int j = i;
        while (j + 1 < kScanPoints && rise[j + 1] > kJumpFactor * typical)
            ++j;
        p.jumps.push_back({fit->Value(at[i]), fit->Value(at[j]), Rpm(*fit, at[i]), Rpm(*fit, at[j])});
        i = j;
    }
    return p;
}

}  // namespace

PhysicsFit FitPhysics(const PulseSeries& pulses, double from, double to)
{
    PhysicsFit out;
    const double z = pulses.pulsesPerRev;
    if (!(z > 0.0) || !std::isfinite(z)) {
        out.failure = FitFailure::PulsesPerRev;
        return out;
    }
    if (from > to)
        std::swap(from, to);
    // The stretch and a margin beyond it: where a pull goes on past the
    // stretch's ends, its spline rests on data on both sides of them.
    std::vector<double> within;
    for (double t : pulses.time)
        if (t >= from - kFitMargin && t <= to + kFitMargin)
            within.push_back(t);
    const CleanedPulses cleaned = CleanPulses(within);
    out.pulsesRejected = cleaned.rejected;
    out.pulsesBridged = cleaned.bridged;
    // Each pull's spline is fitted on its own; with many pulls (an hour's
    // recording holds hundreds) the fits are shared between the cores.
    struct Job {
        const CountedRun* run = nullptr;
        std::shared_ptr<const std::vector<double>> theta;
        double start = 0.0, end = 0.0, fitFrom = 0.0, fitTo = 0.0;
    };
    std::vector<Job> jobs;
    size_t longest = 0;
    for (const CountedRun& run : cleaned.runs) {
        longest = std::max(longest, run.time.size());
        if (static_cast<int>(run.time.size()) < kMinimumPullPulses)
            continue;
        auto theta = std::make_shared<std::vector<double>>(run.time.size());
        for (size_t i = 0; i < theta->size(); ++i)
            (*theta)[i] = static_cast<double>(run.count[i]) / z;
        const LocalScan scan = ScanRun(*theta, run.time);
        for (const FoundPull& found : FindPulls(scan)) {
            // The pull as the stretch holds it: where the stretch's end lies
            // within the rise, that end as it is; the margin only where the
            // pull goes on.
            const double start = from >= found.riseStart ? from : found.start;
            const double end = to <= found.riseEnd ? to : found.end;
            if (!(end - start >= kMinimumPullSeconds))
                continue;
            const double fitFrom = std::min(start, std::max(found.start, from - kFitMargin));
            const double fitTo = std::max(end, std::min(found.end, to + kFitMargin));
            jobs.push_back({&run, theta, start, end, fitFrom, fitTo});
        }
    }
    std::vector<std::optional<PullFit>> fitted(jobs.size());
    const auto work = [&](size_t first, size_t step) {
        for (size_t k = first; k < jobs.size(); k += step) {
            const Job& j = jobs[k];
            fitted[k] = FitPull(*j.theta, j.run->time, j.start, j.end, j.fitFrom, j.fitTo);
        }
    };
    if (jobs.size() >= 8 && std::thread::hardware_concurrency() >= 2) {
        std::thread helper(work, 1, 2);
        work(0, 2);
        helper.join();
    } else {
        work(0, 1);
    }
    for (auto& f : fitted)
        if (f)
            out.pulls.push_back(std::move(*f));
    if (out.pulls.empty())
        out.failure = static_cast<int>(longest) < kMinimumPullPulses ? FitFailure::TooFewPulses : FitFailure::NoPull;
    for (const PullFit& p : out.pulls)
        out.pulsesRejected += p.pulsesRejected;
    return out;
}

}  // namespace ventrolla
