#pragma once
// Whether one run's peak power really differs from another's.
//
// Each run's band (its power curve's low and high edges) is read as its 95 %
// interval. At the peak, a run's interval is the band's value at the engine
// speed of its maximum power. The difference of two values (run minus
// baseline) gets the interval of a difference of independent errors: the
// half-widths combined in quadrature, each side on its own, since a band need
// not be symmetric:
//     low  = d − √((v − vLow)² + (bHigh − b)²)
//     high = d + √((vHigh − v)² + (b − bLow)²)
// The difference is significant when that interval leaves out 0. A run
// without a band (the classic calculation) has no known interval; then the
// difference has none either, and nothing is said about significance.

#include <optional>
#include <vector>

namespace ventrolla {

// A value with its 95 % interval; low and high are NaN when it is not known.
struct ValueWithInterval {
    double value = 0.0;
    double low = 0.0, high = 0.0;
    bool HasInterval() const;
};

struct DifferenceWithInterval {
    double difference = 0.0;
    double low = 0.0, high = 0.0;          // NaN when either interval is unknown
    std::optional<bool> significant;       // none when the interval is unknown
};

// `run` minus `baseline`, with the interval as above.
DifferenceWithInterval Difference(const ValueWithInterval& run, const ValueWithInterval& baseline);

// A run's maximum power (its stored maximum and engine speed, times `scale`
// for another unit) with its band at that engine speed, interpolated
// linearly between the samples around it; no interval when the curves carry
// no band there.
struct PowerBand {
    const std::vector<float>& rpm;
    const std::vector<float>& low;   // empty: no band
    const std::vector<float>& high;
};
ValueWithInterval PeakPowerWithInterval(const PowerBand& band, double maxPower, double maxPowerRpm,
                                        double scale = 1.0);

}  // namespace ventrolla
