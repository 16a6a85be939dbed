#include "physics/PeakDifference.h"

#include <cmath>

namespace ventrolla {

std::optional<PeakDifference> DifferenceOfPeaks(double baseline, double baselineLow, double baselineHigh,
                                                double other, double otherLow, double otherHigh)
{
    for (double v : {baseline, baselineLow, baselineHigh, other, otherLow, otherHigh})
        if (!std::isfinite(v))
            return std::nullopt;
    if (!(baselineLow <= baseline && baseline <= baselineHigh && otherLow <= other && other <= otherHigh))
        return std::nullopt;
    if (!(baselineHigh > baselineLow) && !(otherHigh > otherLow))
        return std::nullopt;
    const double hb = (baselineHigh - baselineLow) / 2.0, ho = (otherHigh - otherLow) / 2.0;
    PeakDifference d;
    d.difference = other - baseline;
    const double half = std::hypot(hb, ho);
    d.low = d.difference - half;
    d.high = d.difference + half;
    d.significant = d.low > 0.0 || d.high < 0.0;
    return d;
}

}  // namespace ventrolla
