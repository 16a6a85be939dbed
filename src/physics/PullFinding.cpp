#include "physics/PullFinding.h"

#include "physics/Median.h"

#include <algorithm>
#include <cmath>

namespace ventrolla {

namespace {

struct Span {
    int first = 0, last = 0;  // scan indices, inclusive
};

double Duration(const LocalScan& s, const Span& span) { return s.time[span.last] - s.time[span.first]; }
double Gain(const LocalScan& s, const Span& span) { return s.rpm[span.last] - s.rpm[span.first]; }

double Percentile90(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    const size_t k = (v.size() * 9) / 10;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(std::min(k, v.size() - 1)), v.end());
    return v[std::min(k, v.size() - 1)];
}

// Stretches of points above kMinimumRise, each narrowed to its strong part.
std::vector<Span> StrongRises(const LocalScan& s)
{
    std::vector<Span> out;
    const int n = static_cast<int>(s.rise.size());
    for (int i = 0; i < n;) {
        if (!(s.rise[i] > kMinimumRise)) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && s.rise[j + 1] > kMinimumRise)
            ++j;
        const double limit = kPullThreshold * Percentile90({s.rise.begin() + i, s.rise.begin() + j + 1});
        // Within the stretch, runs above the limit.
        for (int a = i; a <= j;) {
            if (!(s.rise[a] > limit)) {
                ++a;
                continue;
            }
            int b = a;
            while (b + 1 <= j && s.rise[b + 1] > limit)
                ++b;
            out.push_back({a, b});
            a = b + 1;
        }
        i = j + 1;
    }
    return out;
}

bool Sustained(const LocalScan& s, const Span& span)
{
    return Duration(s, span) >= kMinimumPullSeconds && Gain(s, span) >= kMinimumGain;
}

// The throttle's opening and closing: while the rise changes faster than
// kTransientRate times the median rise per second, the end moves inwards.
Span TrimTransients(Span span, const LocalScan& scan)
{
    std::vector<double> rises(scan.rise.begin() + span.first, scan.rise.begin() + span.last + 1);
    const double limit = kTransientRate * Median(rises);
    const auto steep = [&](int a, int b) {
        const double dt = scan.time[b] - scan.time[a];
        return dt > 0.0 && std::fabs(scan.rise[b] - scan.rise[a]) / dt > limit;
    };
    const double first = scan.time[span.first], last = scan.time[span.last];
    while (span.last - span.first > 4 && scan.time[span.first + 1] - first <= kMaximumTrim &&
           steep(span.first, span.first + 1))
        ++span.first;
    while (span.last - span.first > 4 && last - scan.time[span.last - 1] <= kMaximumTrim &&
           steep(span.last - 1, span.last))
        --span.last;
    return span;
}

}  // namespace

LocalScan ScanRun(const std::vector<double>& theta, const std::vector<double>& time)
{
    LocalScan scan;
    const size_t n = theta.size();
    if (n < 8)
        return scan;
    const double typical = (time.back() - time.front()) / static_cast<double>(n - 1);
    const size_t half = std::max<size_t>(8, static_cast<size_t>(0.1 / std::max(typical, 1e-6)));
    const size_t step = std::max<size_t>(1, half / 4);
    scan.halfWindow = static_cast<double>(half) * typical;
    for (size_t c = 0; c < n; c += step) {
        const size_t a = c >= half ? c - half : 0, b = std::min(n - 1, c + half);
        if (b - a < 6)
            continue;
        // Least squares of t − t_c on u = θ − θ_c, u².
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0;
        for (size_t i = a; i <= b; ++i) {
            const double u = theta[i] - theta[c], y = time[i] - time[c];
            s0 += 1; s1 += u; s2 += u * u; s3 += u * u * u; s4 += u * u * u * u;
            y0 += y; y1 += u * y; y2 += u * u * y;
        }
        // Solve the 3 × 3 normal equations by Cramer's rule.
        const double det = s0 * (s2 * s4 - s3 * s3) - s1 * (s1 * s4 - s3 * s2) + s2 * (s1 * s3 - s2 * s2);
        if (!(std::fabs(det) > 0.0))
            continue;
        const double c0 = (y0 * (s2 * s4 - s3 * s3) - s1 * (y1 * s4 - s3 * y2) + s2 * (y1 * s3 - s2 * y2)) / det;
        const double c1 = (s0 * (y1 * s4 - y2 * s3) - y0 * (s1 * s4 - s3 * s2) + s2 * (s1 * y2 - y1 * s2)) / det;
        const double c2 = (s0 * (s2 * y2 - s3 * y1) - s1 * (s1 * y2 - y1 * s2) + y0 * (s1 * s3 - s2 * s2)) / det;
        if (!(c1 > 0.0))
            continue;
        scan.theta.push_back(theta[c]);
        scan.time.push_back(time[c] + c0);
        scan.rpm.push_back(60.0 / c1);
        scan.rise.push_back(-60.0 * 2.0 * c2 / (c1 * c1 * c1));
    }
    return scan;
}

std::vector<FoundPull> FindPulls(const LocalScan& scan)
{
    const std::vector<Span> rises = StrongRises(scan);
    std::vector<Span> merged;
    for (const Span& r : rises) {
        if (!merged.empty()) {
            Span& prev = merged.back();
            const double gap = scan.time[r.first] - scan.time[prev.last];
            double lowest = scan.rpm[prev.last];
            for (int k = prev.last; k <= r.first; ++k)
                lowest = std::min(lowest, scan.rpm[k]);
            if (gap < kMergeGap && lowest >= scan.rpm[prev.last] * (1.0 - kMergeDrop) && Sustained(scan, r) &&
                scan.rpm[r.last] > scan.rpm[prev.last]) {
                prev.last = r.last;
                continue;
            }
        }
        merged.push_back(r);
    }
    std::vector<FoundPull> pulls;
    for (const Span& m : merged) {
        if (!Sustained(scan, m))
            continue;
        const Span t = TrimTransients(m, scan);
        const double back = kWindowShare * scan.halfWindow;
        const double start = t.first > m.first ? std::max(scan.time[m.first], scan.time[t.first] - back)
                                               : scan.time[t.first];
        const double end = t.last < m.last ? std::min(scan.time[m.last], scan.time[t.last] + back) : scan.time[t.last];
        pulls.push_back({start, end, scan.time[m.first], scan.time[m.last]});
    }
    return pulls;
}

}  // namespace ventrolla
