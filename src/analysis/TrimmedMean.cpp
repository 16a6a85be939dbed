#include "analysis/TrimmedMean.h"

#include "measurement/Numeric.h"

#include <algorithm>

namespace ventrolla {

void SortAscending(std::vector<float>& values)
{
    // Any correct ascending sort leaves the same values at the same places,
    // which is all the trimmed mean reads.
    std::sort(values.begin(), values.end());
}

double TrimmedMeanOfSorted(const float* sorted, int n)
{
    if (n <= 0)
        return 0.0;
    const int u = n - 1;
    const double a = 0.3 * u;
    double sum = 0.0;
    int count = 0;
    for (double i = a; i <= u - a; i += 1.0) {
        sum += sorted[static_cast<int>(RoundHalfEven(i))];
        ++count;
    }
    return sum / count;
}

double TrimmedMean(std::vector<float>& workValues)
{
    SortAscending(workValues);
    return TrimmedMeanOfSorted(workValues.data(), static_cast<int>(workValues.size()));
}

}  // namespace ventrolla
