#include "physics/PeakDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ventrolla {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value of `values` at engine speed `at`, between the first pair of
// finite samples around it; NaN outside.
double BandAt(const std::vector<float>& rpm, const std::vector<float>& values, double at)
{
    const size_t n = std::min(rpm.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(rpm[i]) || !std::isfinite(values[i]))
            continue;
        if (rpm[i] == at)
            return values[i];
        if (i + 1 >= n || !std::isfinite(rpm[i + 1]) || !std::isfinite(values[i + 1]) || rpm[i + 1] == rpm[i])
            continue;
        const double x0 = rpm[i], x1 = rpm[i + 1];
        if ((at > x0 && at < x1) || (at < x0 && at > x1))
            return values[i] + (values[i + 1] - values[i]) * (at - x0) / (x1 - x0);
    }
    return kNaN;
}

}  // namespace

bool ValueWithInterval::HasInterval() const
{
    return std::isfinite(value) && std::isfinite(low) && std::isfinite(high) && low <= high;
}

DifferenceWithInterval Difference(const ValueWithInterval& run, const ValueWithInterval& baseline)
{
    DifferenceWithInterval d;
    d.difference = run.value - baseline.value;
    if (!run.HasInterval() || !baseline.HasInterval() || !std::isfinite(d.difference)) {
        d.low = d.high = kNaN;
        return d;
    }
    // A value a little outside its own band (a maximum found between samples) counts as on its edge.
    const auto below = [](const ValueWithInterval& v) { return std::max(0.0, v.value - v.low); };
    const auto above = [](const ValueWithInterval& v) { return std::max(0.0, v.high - v.value); };
    d.low = d.difference - std::hypot(below(run), above(baseline));
    d.high = d.difference + std::hypot(above(run), below(baseline));
    d.significant = d.low > 0.0 || d.high < 0.0;
    return d;
}

ValueWithInterval PeakPowerWithInterval(const PowerBand& band, double maxPower, double maxPowerRpm, double scale)
{
    ValueWithInterval v{maxPower * scale, kNaN, kNaN};
    if (!std::isfinite(maxPowerRpm) || band.low.empty() || band.high.empty())
        return v;
    v.low = BandAt(band.rpm, band.low, maxPowerRpm) * scale;
    v.high = BandAt(band.rpm, band.high, maxPowerRpm) * scale;
    if (!v.HasInterval())
        v.low = v.high = kNaN;
    return v;
}

}  // namespace ventrolla
