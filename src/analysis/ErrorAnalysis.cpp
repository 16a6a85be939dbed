#include "analysis/ErrorAnalysis.h"

#include "analysis/TrimmedMean.h"
#include "measurement/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ventrolla {

namespace {

constexpr int kWindowSize = 2 * kErrorWindowReach + 1;
constexpr int kWindowProgressStep = 1 << 16;

// The window of neighbours kept sorted while it slides along the pulses, so
// each step costs one removal and one insertion instead of a full sort. The
// trimmed mean reads only the sorted values, so it is the same as sorting the
// window afresh.
class SortedWindow {
public:
    void Insert(float v)
    {
        float* pos = std::upper_bound(values_, values_ + size_, v);
        std::memmove(pos + 1, pos, static_cast<size_t>(values_ + size_ - pos) * sizeof(float));
        *pos = v;
        ++size_;
    }
    void Remove(float v)
    {
        float* pos = std::lower_bound(values_, values_ + size_, v);
        std::memmove(pos, pos + 1, static_cast<size_t>(values_ + size_ - pos - 1) * sizeof(float));
        --size_;
    }
    double TrimmedMean() const { return TrimmedMeanOfSorted(values_, size_); }

private:
    float values_[kWindowSize + 1] = {};
    int size_ = 0;
};

}  // namespace

void AnalyseErrors(MeasurementState& state, const ProgressFn& progress)
{
    const std::vector<float>& rpm = state.pulseRpm;
    const int highest = static_cast<int>(rpm.size()) - 1;
    if (highest < 1)
        return;
    state.pulseValid.resize(rpm.size(), false);

    SortedWindow window;
    for (int j = 0; j <= std::min(kErrorWindowReach, highest); ++j)
        window.Insert(rpm[j]);

    for (int d = 0; d < highest; ++d) {
        if (d > 0) {
            if (d + kErrorWindowReach <= highest)
                window.Insert(rpm[d + kErrorWindowReach]);
            if (d - kErrorWindowReach - 1 >= 0)
                window.Remove(rpm[d - kErrorWindowReach - 1]);
        }
        const double m = window.TrimmedMean();
        const double v = rpm[d];
        const bool valid = std::fabs(v - m) < m / 5.0;
        state.pulseValid[d] = valid;
        if (valid && rpm[d] > state.rpmScaleMax)
            state.rpmScaleMax = rpm[d];
        if (progress && d % kWindowProgressStep == 0)
            progress(static_cast<double>(d) / highest);
    }
}

float RpmScaleTop(float highestValidRpm)
{
    const float quotient = static_cast<float>((static_cast<double>(highestValidRpm) + 1000.0) / 1000.0);
    return static_cast<float>(1000.0 * RoundHalfEven(quotient));
}

}  // namespace ventrolla
