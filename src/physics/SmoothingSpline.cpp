#include "physics/SmoothingSpline.h"

#include "physics/Median.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ventrolla {

namespace {

using Matrix = std::vector<double>;  // square, row-major

// The weight of the fit's effective number of parameters in the
// cross-validation score n·RSS / (n − w·tr H)². Plain GCV (w = 1) chooses the
// smoothing best for the curve itself; its second derivative, from which the
// power comes, needs more, and GCV is known to undersmooth now and then.
// Weights above 1 (Kim and Gu 2004 use 1.4) push the choice to smoother
// curves; 3 keeps the clean runs' detail and steadies the noisy ones
// (measured with bench/bench_accuracy).
constexpr double kTraceWeight = 3.0;

// Cholesky factor in place (lower triangle); false when not positive definite.
bool Cholesky(Matrix& a, int n)
{
    for (int j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (int k = 0; k < j; ++k)
            d -= a[j * n + k] * a[j * n + k];
        if (!(d > 0.0))
            return false;
        d = std::sqrt(d);
        a[j * n + j] = d;
        for (int i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k)
                s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / d;
        }
    }
    return true;
}

void CholeskySolve(const Matrix& l, int n, std::vector<double>& b)
{
    for (int i = 0; i < n; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k)
            s -= l[i * n + k] * b[k];
        b[i] = s / l[i * n + i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int k = i + 1; k < n; ++k)
            s -= l[k * n + i] * b[k];
        b[i] = s / l[i * n + i];
    }
}

Matrix Inverse(const Matrix& l, int n)
{
    Matrix inv(static_cast<size_t>(n) * n, 0.0);
    std::vector<double> e(n);
    for (int c = 0; c < n; ++c) {
        std::fill(e.begin(), e.end(), 0.0);
        e[c] = 1.0;
        CholeskySolve(l, n, e);
        for (int r = 0; r < n; ++r)
            inv[r * n + c] = e[r];
    }
    return inv;
}

constexpr int kBand = 3;  // half-bandwidth of BᵀWB and of the penalty (cubic basis, third differences)

// Solves (BᵀWB + λP) c = BᵀWy for banded matrices by an LDLᵀ factorisation
// and gives the trace of (BᵀWB + λP)⁻¹ BᵀWB from the band of the inverse
// (Hutchinson and de Hoog 1985), all in time linear in n.
bool BandedSolve(const Matrix& btb, const Matrix& pen, double lambda, int n, std::vector<double>& c, double& trace)
{
    Matrix l(static_cast<size_t>(n) * n, 0.0);
    std::vector<double> d(n, 0.0);
    const auto a = [&](int i, int j) { return btb[i * n + j] + lambda * pen[i * n + j]; };
    for (int j = 0; j < n; ++j) {
        double dj = a(j, j);
        for (int k = std::max(0, j - kBand); k < j; ++k)
            dj -= l[j * n + k] * l[j * n + k] * d[k];
        if (!(dj > 0.0))
            return false;
        d[j] = dj;
        for (int i = j + 1; i <= std::min(n - 1, j + kBand); ++i) {
            double v = a(i, j);
            for (int k = std::max(0, i - kBand); k < j; ++k)
                v -= l[i * n + k] * l[j * n + k] * d[k];
            l[i * n + j] = v / dj;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int k = std::max(0, i - kBand); k < i; ++k)
            c[i] -= l[i * n + k] * c[k];
    for (int i = 0; i < n; ++i)
        c[i] /= d[i];
    for (int i = n - 1; i >= 0; --i)
        for (int k = i + 1; k <= std::min(n - 1, i + kBand); ++k)
            c[i] -= l[k * n + i] * c[k];
    // The band of the inverse, from the last row up.
    Matrix sigma(static_cast<size_t>(n) * n, 0.0);
    for (int i = n - 1; i >= 0; --i) {
        const int top = std::min(n - 1, i + kBand);
        for (int j = top; j > i; --j) {
            double v = 0.0;
            for (int k = i + 1; k <= top; ++k)
                v -= l[k * n + i] * sigma[k * n + j];
            sigma[i * n + j] = v;
            sigma[j * n + i] = v;
        }
        double v = 1.0 / d[i];
        for (int k = i + 1; k <= top; ++k)
            v -= l[k * n + i] * sigma[k * n + i];
        sigma[i * n + i] = v;
    }
    trace = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - kBand); j <= std::min(n - 1, i + kBand); ++j)
            trace += sigma[i * n + j] * btb[j * n + i];
    return true;
}

void CubicBasis(double tau, int derivative, std::array<double, 4>& b)
{
    const double u = 1.0 - tau;
    switch (derivative) {
    case 0:
        b = {u * u * u / 6.0, (3 * tau * tau * tau - 6 * tau * tau + 4) / 6.0,
             (-3 * tau * tau * tau + 3 * tau * tau + 3 * tau + 1) / 6.0, tau * tau * tau / 6.0};
        break;
    case 1:
        b = {-u * u / 2.0, (3 * tau * tau - 4 * tau) / 2.0, (-3 * tau * tau + 2 * tau + 1) / 2.0, tau * tau / 2.0};
        break;
    default:
        b = {u, 3 * tau - 2, -3 * tau + 1, tau};
        break;
    }
}

}  // namespace

int SmoothingSpline::Basis(double x, int derivative, std::array<double, 4>& b, bool shifted) const
{
    const double origin = shifted ? x0_ - h_ / 2.0 : x0_;
    const int segments = shifted ? segments_ + 1 : segments_;
    const double u = (x - origin) / h_;
    int s = static_cast<int>(std::floor(u));
    s = std::clamp(s, 0, segments - 1);
    CubicBasis(u - s, derivative, b);
    const double scale = derivative == 0 ? 1.0 : (derivative == 1 ? 1.0 / h_ : 1.0 / (h_ * h_));
    for (double& v : b)
        v *= scale;
    return s;
}

double SmoothingSpline::Evaluate(double x, int derivative, Variant variant) const
{
    std::array<double, 4> b;
    const int s = Basis(x, derivative, b, variant == Variant::Shifted);
    const std::vector<double>& c =
        variant == Variant::Detailed ? coefDetailed_ : (variant == Variant::Shifted ? coefShifted_ : coef_);
    double v = derivative == 0 ? yShift_ : 0.0;
    for (int k = 0; k < 4; ++k)
        v += b[k] * c[s + k];
    return v;
}

double SmoothingSpline::StdDev(double x, double a, double b) const
{
    const int n = segments_ + 3;
    std::vector<double> g(n, 0.0);
    std::array<double, 4> b1, b2;
    const int s = Basis(x, 1, b1);
    Basis(x, 2, b2);
    for (int k = 0; k < 4; ++k)
        g[s + k] = a * b1[k] + b * b2[k];
    double v = 0.0;
    for (int i = s; i < s + 4; ++i)
        for (int j = s; j < s + 4; ++j)
            v += g[i] * cov_[i * n + j] * g[j];
    return sigma_ * std::sqrt(std::max(0.0, v));
}

std::array<double, 3> SmoothingSpline::SlopeCurvatureCovariance(double x) const
{
    const int n = segments_ + 3;
    std::array<double, 4> b1, b2;
    const int s = Basis(x, 1, b1);
    Basis(x, 2, b2);
    double v11 = 0.0, v12 = 0.0, v22 = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double c = cov_[static_cast<size_t>((s + i) * n + s + j)];
            v11 += b1[i] * c * b1[j];
            v12 += b1[i] * c * b2[j];
            v22 += b2[i] * c * b2[j];
        }
    const double s2 = sigma_ * sigma_;
    return {s2 * v11, s2 * v12, s2 * v22};
}

std::optional<SmoothingSpline> SmoothingSpline::Fit(const std::vector<double>& x, const std::vector<double>& y,
                                                    int maxSegments, double minScale,
                                                    const std::function<double(double)>& roughnessWeight)
{
    const size_t count = x.size();
    if (count < 8 || y.size() != count || !(x.back() > x.front()))
        return std::nullopt;
    SmoothingSpline f;
    f.segments_ = std::clamp(static_cast<int>(count / 6), 4, std::max(4, maxSegments));
    f.x0_ = x.front();
    f.h_ = (x.back() - x.front()) / f.segments_;
    double mean = 0.0;
    for (double v : y)
        mean += v;
    f.yShift_ = mean / static_cast<double>(count);
    const int n = f.segments_ + 3;

    // Basis rows, once.
    std::vector<int> first(count);
    std::vector<std::array<double, 4>> rows(count);
    for (size_t i = 0; i < count; ++i)
        first[i] = f.Basis(x[i], 0, rows[i]);

    // Third-difference penalty DᵀD.
    Matrix pen(static_cast<size_t>(n) * n, 0.0);
    const double d3[4] = {-1.0, 3.0, -3.0, 1.0};
    // Coefficient j peaks at x0 + (j − 1)·h; difference row r spans j = r..r+3.
    std::vector<double> rowWeight(static_cast<size_t>(std::max(0, n - 3)), 1.0);
    if (roughnessWeight)
        for (int r = 0; r + 3 < n; ++r)
            rowWeight[static_cast<size_t>(r)] = roughnessWeight(f.x0_ + (r + 0.5) * f.h_);
    for (int r = 0; r + 3 < n; ++r)
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                pen[(r + a) * n + r + b] += rowWeight[static_cast<size_t>(r)] * d3[a] * d3[b];

    f.kept_.assign(count, true);
    for (int pass = 0; pass < 5; ++pass) {
        Matrix btb(static_cast<size_t>(n) * n, 0.0);
        std::vector<double> bty(n, 0.0);
        size_t used = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!f.kept_[i])
                continue;
            ++used;
            const int s = first[i];
            for (int a = 0; a < 4; ++a) {
                bty[s + a] += rows[i][a] * (y[i] - f.yShift_);
                for (int b = 0; b < 4; ++b)
                    btb[(s + a) * n + s + b] += rows[i][a] * rows[i][b];
            }
        }
        if (used < 8)
            return std::nullopt;
        double traceB = 0.0, traceP = 0.0;
        for (int i = 0; i < n; ++i) {
            traceB += btb[i * n + i];
            traceP += pen[i * n + i];
        }
        const double base = traceB / traceP;

        double bestScore = std::numeric_limits<double>::infinity();
        Matrix bestInverse;
        std::vector<double> bestCoef;
        double bestLambda = 0.0, bestTrace = 0.0, bestRss = 0.0;
        for (int k = 0; k <= 36; ++k) {
            const double lambda = base * std::pow(10.0, -10.0 + 0.5 * k);
            std::vector<double> c = bty;
            double trace = 0.0;
            if (!BandedSolve(btb, pen, lambda, n, c, trace))
                continue;
            double rss = 0.0;
            for (size_t i = 0; i < count; ++i) {
                if (!f.kept_[i])
                    continue;
                double v = 0.0;
                for (int a = 0; a < 4; ++a)
                    v += rows[i][a] * c[first[i] + a];
                const double r = y[i] - f.yShift_ - v;
                rss += r * r;
            }
            const double dof = static_cast<double>(used) - kTraceWeight * trace;
            if (!(dof > 1.0))
                continue;
            const double score = static_cast<double>(used) * rss / (dof * dof);
            if (score < bestScore) {
                bestScore = score;
                bestCoef = std::move(c);
                bestLambda = lambda;
                bestTrace = trace;
                bestRss = rss;
            }
        }
        if (bestCoef.empty())
            return std::nullopt;
        {
            Matrix m = btb;
            for (size_t e = 0; e < m.size(); ++e)
                m[e] += bestLambda * pen[e];
            if (!Cholesky(m, n))
                return std::nullopt;
            bestInverse = Inverse(m, n);
        }
        {
            // The same data with a sixteenth of the smoothing: how far the
            // curve would move if the data were allowed more detail.
            Matrix m = btb;
            for (size_t e = 0; e < m.size(); ++e)
                m[e] += bestLambda / 16.0 * pen[e];
            f.coefDetailed_ = bty;
            if (Cholesky(m, n))
                CholeskySolve(m, n, f.coefDetailed_);
            else
                f.coefDetailed_ = bestCoef;
        }
        {
            // The same smoothing on knots moved by half a segment: how much
            // the curve owes to where the knots happen to lie.
            const int ns = n + 1;
            Matrix btbS(static_cast<size_t>(ns) * ns, 0.0), penS(static_cast<size_t>(ns) * ns, 0.0);
            std::vector<double> btyS(ns, 0.0);
            for (size_t i = 0; i < count; ++i) {
                if (!f.kept_[i])
                    continue;
                std::array<double, 4> row;
                const int st = f.Basis(x[i], 0, row, true);
                for (int a = 0; a < 4; ++a) {
                    btyS[st + a] += row[a] * (y[i] - f.yShift_);
                    for (int b = 0; b < 4; ++b)
                        btbS[(st + a) * ns + st + b] += row[a] * row[b];
                }
            }
            for (int r = 0; r + 3 < ns; ++r) {
                const double w = roughnessWeight ? roughnessWeight(f.x0_ + r * f.h_) : 1.0;
                for (int a = 0; a < 4; ++a)
                    for (int b = 0; b < 4; ++b)
                        penS[(r + a) * ns + r + b] += w * d3[a] * d3[b];
            }
            for (size_t e = 0; e < btbS.size(); ++e)
                btbS[e] += bestLambda * penS[e];
            f.coefShifted_ = btyS;
            if (Cholesky(btbS, ns))
                CholeskySolve(btbS, ns, f.coefShifted_);
            else
                f.coefShifted_.clear();
        }
        f.coef_ = std::move(bestCoef);
        f.lambda_ = bestLambda;
        f.traceHat_ = bestTrace;
        f.sigma_ = std::sqrt(bestRss / (static_cast<double>(used) - bestTrace));
        // Covariance of the coefficients per unit variance: M⁻¹ BᵀWB M⁻¹.
        Matrix tmp(static_cast<size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                for (int k = std::max(0, j - 3); k <= std::min(n - 1, j + 3); ++k)
                    s += bestInverse[i * n + k] * btb[k * n + j];
                tmp[i * n + j] = s;
            }
        f.cov_.assign(static_cast<size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                for (int k = 0; k < n; ++k)
                    s += tmp[i * n + k] * bestInverse[k * n + j];
                f.cov_[i * n + j] = s;
            }

        // Robust scale of all residuals; points far out are left out and the fit repeated.
        std::vector<double> absRes(count);
        std::vector<double> keptAbs;
        for (size_t i = 0; i < count; ++i) {
            absRes[i] = std::fabs(y[i] - f.Value(x[i]));
            if (f.kept_[i])
                keptAbs.push_back(absRes[i]);
        }
        const double scale = std::max(1.4826 * Median(keptAbs), std::max(minScale, 1e-300));
        bool changed = false;
        for (size_t i = 0; i < count; ++i) {
            const bool keep = absRes[i] <= 4.0 * scale;
            if (keep != f.kept_[i]) {
                f.kept_[i] = keep;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    // Neighbouring residuals that lean the same way (a slowly changing
    // timing error) carry less information than their number says: the
    // variance is widened by the long-run factor 1 + 2 Σ (1 − k/(L+1)) ρ_k
    // over the first L = 10 lags (Bartlett weights, as in Newey and West 1987).
    {
        std::vector<double> res;
        for (size_t i = 0; i < count; ++i)
            if (f.kept_[i])
                res.push_back(y[i] - f.Value(x[i]));
        const size_t m = res.size();
        double c0 = 0.0;
        for (double v : res)
            c0 += v * v;
        double longRun = 1.0;
        constexpr int kLags = 10;
        for (int k = 1; k <= kLags && static_cast<size_t>(k) < m && c0 > 0.0; ++k) {
            double ck = 0.0;
            for (size_t i = static_cast<size_t>(k); i < m; ++i)
                ck += res[i] * res[i - static_cast<size_t>(k)];
            longRun += 2.0 * (1.0 - k / (kLags + 1.0)) * ck / c0;
        }
        f.sigma_ *= std::sqrt(std::max(1.0, longRun));
    }
    return f;
}

}  // namespace ventrolla
