#include "physics/PullAverage.h"

#include "physics/Median.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace ventrolla {

namespace {

// Linear interpolation of `values` over rising `rpm` at `at` (held at the ends).
double At(const std::vector<double>& rpm, const std::vector<double>& values, double at)
{
    if (at <= rpm.front())
        return values.front();
    if (at >= rpm.back())
        return values.back();
    const size_t i = static_cast<size_t>(std::upper_bound(rpm.begin(), rpm.end(), at) - rpm.begin());
    const double u = (at - rpm[i - 1]) / (rpm[i] - rpm[i - 1]);
    return values[i - 1] + u * (values[i] - values[i - 1]);
}

// Torque scale of `p` against `ref`: the median ratio over their common
// range, or the ratio of their peaks where they share less than a tenth.
double Scale(const PullCurve& p, const PullCurve& ref)
{
    const double lo = std::max(p.rpm.front(), ref.rpm.front()), hi = std::min(p.rpm.back(), ref.rpm.back());
    const double narrower = std::min(p.rpm.back() - p.rpm.front(), ref.rpm.back() - ref.rpm.front());
    if (hi - lo > 0.1 * narrower) {
        std::vector<double> ratios;
        for (int k = 0; k <= 20; ++k) {
            const double r = lo + (hi - lo) * k / 20.0;
            const double a = At(p.rpm, p.torque, r), b = At(ref.rpm, ref.torque, r);
            if (a > 0.0 && b > 0.0)
                ratios.push_back(a / b);
        }
        if (!ratios.empty())
            return Median(ratios);
    }
    const double a = *std::max_element(p.torque.begin(), p.torque.end());
    const double b = *std::max_element(ref.torque.begin(), ref.torque.end());
    return a > 0.0 && b > 0.0 ? a / b : 0.0;
}

struct Groups {
    bool directions = false;  // both directions present
    int countA = 0, countB = 0;
};

Groups GroupsOf(const std::vector<char>& directions, size_t count)
{
    Groups g;
    for (size_t k = 0; k < count; ++k) {
        const char d = k < directions.size() ? directions[k] : 0;
        g.countA += d == 'a' ? 1 : 0;
        g.countB += d == 'b' ? 1 : 0;
    }
    g.directions = g.countA > 0 && g.countB > 0 && g.countA + g.countB == static_cast<int>(count);
    return g;
}

// The sum of squares of `values` about the mean of their own direction.
double SquaresAboutDirectionMeans(const std::vector<double>& values, const std::vector<char>& directions,
                                  const Groups& g)
{
    double ma = 0.0, mb = 0.0;
    for (size_t k = 0; k < values.size(); ++k)
        (directions[k] == 'a' ? ma : mb) += values[k];
    ma /= g.countA;
    mb /= g.countB;
    double sum = 0.0;
    for (size_t k = 0; k < values.size(); ++k) {
        const double d = values[k] - (directions[k] == 'a' ? ma : mb);
        sum += d * d;
    }
    return sum;
}

}  // namespace

std::vector<bool> AgreeingPulls(const std::vector<PullCurve>& pulls)
{
    const size_t n = pulls.size();
    std::vector<bool> used(n, false);
    if (n == 0)
        return used;
    size_t ref = 0;
    for (size_t k = 1; k < n; ++k)
        if (pulls[k].rpm.back() - pulls[k].rpm.front() > pulls[ref].rpm.back() - pulls[ref].rpm.front())
            ref = k;
    std::vector<double> logScale(n, 0.0);
    std::vector<bool> valid(n, false);
    for (size_t k = 0; k < n; ++k) {
        const double s = Scale(pulls[k], pulls[ref]);
        valid[k] = s > 0.0 && std::isfinite(s);
        logScale[k] = valid[k] ? std::log(s) : 0.0;
    }
    // The largest group around one pull; of equal groups the tighter one.
    const double tolerance = std::log1p(kAgreeTolerance);
    size_t bestCount = 0;
    double bestSpread = 0.0;
    std::vector<bool> best(n, false);
    for (size_t c = 0; c < n; ++c) {
        if (!valid[c])
            continue;
        std::vector<bool> members(n, false);
        size_t count = 0;
        double spread = 0.0;
        for (size_t k = 0; k < n; ++k) {
            if (valid[k] && std::fabs(logScale[k] - logScale[c]) <= tolerance) {
                members[k] = true;
                ++count;
                spread += std::fabs(logScale[k] - logScale[c]);
            }
        }
        if (count > bestCount || (count == bestCount && spread < bestSpread)) {
            bestCount = count;
            bestSpread = spread;
            best = members;
        }
    }
    if (2 * bestCount > n)
        used = best;
    return used;
}

double StudentT95(int dof)
{
    static constexpr std::array<double, 30> kTable = {
        12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160, 2.145, 2.131,
        2.120,  2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    if (dof < 1)
        return kTable[0];
    if (dof <= static_cast<int>(kTable.size()))
        return kTable[static_cast<size_t>(dof - 1)];
    return 1.96;
}

AveragedCurve AveragePulls(const std::vector<const PullCurve*>& pulls, const std::vector<char>& directions,
                           int samples)
{
    AveragedCurve out;
    const size_t n = pulls.size();
    if (n == 0 || samples < 2)
        return out;
    double lo = pulls.front()->rpm.front(), hi = pulls.front()->rpm.back();
    for (const PullCurve* p : pulls) {
        lo = std::max(lo, p->rpm.front());
        hi = std::min(hi, p->rpm.back());
    }
    if (!(hi > lo))
        return out;
    const Groups g = GroupsOf(directions, n);
    // Each pull's weight in the mean, and the scatter's degrees of freedom.
    std::vector<double> weight(n, 1.0 / static_cast<double>(n));
    if (g.directions)
        for (size_t k = 0; k < n; ++k)
            weight[k] = 0.5 / (directions[k] == 'a' ? g.countA : g.countB);
    const int dof = static_cast<int>(n) - (g.directions ? 2 : 1);
    const double t = StudentT95(dof);

    std::vector<double> value(n), band(n);
    // Mean and 95 % half-width of one quantity at one engine speed.
    const auto combine = [&](double& mean, double& half) {
        mean = 0.0;
        double timing = 0.0;
        for (size_t k = 0; k < n; ++k) {
            mean += weight[k] * value[k];
            timing += weight[k] * weight[k] * band[k] * band[k];
        }
        double scatter = 0.0;  // variance of the mean from the pull-to-pull scatter
        if (dof >= 1) {
            double sum = 0.0;
            if (g.directions) {
                sum = SquaresAboutDirectionMeans(value, directions, g);
                scatter = sum / dof / 4.0 * (1.0 / g.countA + 1.0 / g.countB);
            } else {
                for (size_t k = 0; k < n; ++k)
                    sum += (value[k] - mean) * (value[k] - mean);
                scatter = sum / dof / static_cast<double>(n);
            }
        }
        half = std::sqrt(t * t * scatter + timing);
    };
    double forceDifference = 0.0;
    for (int i = 0; i < samples; ++i) {
        const double r = lo + (hi - lo) * i / (samples - 1);
        double mean = 0.0, half = 0.0;
        out.rpm.push_back(r);
        for (size_t k = 0; k < n; ++k) {
            value[k] = At(pulls[k]->rpm, pulls[k]->power, r);
            band[k] = At(pulls[k]->rpm, pulls[k]->powerBand, r);
        }
        combine(mean, half);
        out.power.push_back(mean);
        out.powerBand.push_back(half);
        for (size_t k = 0; k < n; ++k) {
            value[k] = At(pulls[k]->rpm, pulls[k]->torque, r);
            band[k] = At(pulls[k]->rpm, pulls[k]->torqueBand, r);
        }
        combine(mean, half);
        out.torque.push_back(mean);
        out.torqueBand.push_back(half);
        if (g.directions) {
            double fa = 0.0, fb = 0.0;
            for (size_t k = 0; k < n; ++k)
                (directions[k] == 'a' ? fa : fb) += At(pulls[k]->rpm, pulls[k]->force, r);
            forceDifference += (fb / g.countB - fa / g.countA) / 2.0;
        }
    }
    if (g.directions) {
        out.hasForceDifference = true;
        out.forceDifference = forceDifference / samples;
    }
    out.ok = true;
    return out;
}

double SpreadPercent(const std::vector<double>& values, const std::vector<char>& directions)
{
    const size_t n = values.size();
    if (n < 2)
        return -1.0;
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= static_cast<double>(n);
    const Groups g = GroupsOf(directions, n);
    double sum = 0.0;
    int dof = static_cast<int>(n) - 1;
    if (g.directions) {
        dof = static_cast<int>(n) - 2;
        if (dof < 1)
            return -1.0;
        sum = SquaresAboutDirectionMeans(values, directions, g);
    } else {
        for (double v : values)
            sum += (v - mean) * (v - mean);
    }
    if (!(mean != 0.0))
        return -1.0;
    return 100.0 * std::sqrt(sum / dof) / std::fabs(mean);
}

bool DirectionsOf(const std::string& text, int count, std::vector<char>& directions)
{
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    directions.assign(static_cast<size_t>(std::max(count, 0)), 0);
    if (t.empty())
        return true;
    if (t == "alternate") {
        for (int k = 0; k < count; ++k)
            directions[static_cast<size_t>(k)] = k % 2 == 0 ? 'a' : 'b';
        return true;
    }
    if (static_cast<int>(t.size()) != count)
        return false;
    for (int k = 0; k < count; ++k) {
        const char c = t[static_cast<size_t>(k)];
        if (c != 'a' && c != 'b')
            return false;
        directions[static_cast<size_t>(k)] = c;
    }
    return true;
}

}  // namespace ventrolla
