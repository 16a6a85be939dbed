#pragma once
// Whether the difference between two measured peaks is real.
//
// Each peak comes with its 95 % interval [low, high] (the band at the peak:
// the timing band combined with the pull-to-pull scatter of the average).
// The two measurements are independent, so the half-widths add in
// quadrature: difference = other − baseline, ± √(h_b² + h_o²). The difference
// is significant when that interval does not hold 0.

#include <optional>

namespace ventrolla {

struct PeakDifference {
    double difference = 0.0, low = 0.0, high = 0.0;
    bool significant = false;
};

// Nothing when either interval is not known (a classic run has no band):
// low/high not finite or not around their peak.
std::optional<PeakDifference> DifferenceOfPeaks(double baseline, double baselineLow, double baselineHigh,
                                                double other, double otherLow, double otherHigh);

}  // namespace ventrolla
