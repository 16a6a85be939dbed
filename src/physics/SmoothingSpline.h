#pragma once
// A penalised cubic B-spline (P-spline, Eilers and Marx 1996) fitted to
// (x, y) pairs: equally spaced knots, a penalty on the third differences of
// neighbouring coefficients (so the strongest smoothing leaves a parabola),
// the smoothing weight chosen by generalised cross-validation (Craven and
// Wahba 1979) with the parameters weighted threefold, and points whose residual lies beyond four robust standard
// deviations (1.4826 × the median absolute residual) left out and the fit
// repeated.
//
// The fit is linear in y, so the variance of any combination of its value
// and derivatives at a point follows from the residual scatter:
// Var(a·y'(x) + b·y''(x)) = σ² gᵀ M⁻¹ BᵀWB M⁻¹ g.

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ventrolla {

class SmoothingSpline {
public:
    // Fits y(x); x must be increasing. Segments: about one per six points,
    // at least 4 and at most `maxSegments`. A residual is never called an
    // outlier while it is within four times `minScale` (the resolution of y).
    // Nothing when there are fewer than 8 points or x does not grow.
    // `roughnessWeight`, when given, weights the penalty along x (its value at
    // the middle of each third difference), so that some parts of the curve
    // are held smoother than others.
    static std::optional<SmoothingSpline> Fit(const std::vector<double>& x, const std::vector<double>& y,
                                              int maxSegments = 80, double minScale = 0.0,
                                              const std::function<double(double)>& roughnessWeight = {});

    double Value(double x) const { return Evaluate(x, 0); }
    double Slope(double x) const { return Evaluate(x, 1); }
    double Curvature(double x) const { return Evaluate(x, 2); }
    // The slope and curvature of the same data fitted with a sixteenth of the
    // chosen smoothing: their distance from the fit is a measure of what the
    // smoothing may have flattened.
    double DetailedSlope(double x) const { return Evaluate(x, 1, Variant::Detailed); }
    double DetailedCurvature(double x) const { return Evaluate(x, 2, Variant::Detailed); }
    // The same with the chosen smoothing on knots moved by half a segment:
    // their distance from the fit shows what the knots' places added.
    bool HasShifted() const { return !coefShifted_.empty(); }
    double ShiftedSlope(double x) const { return Evaluate(x, 1, Variant::Shifted); }
    double ShiftedCurvature(double x) const { return Evaluate(x, 2, Variant::Shifted); }
    // Standard deviation of a·y'(x) + b·y''(x).
    double StdDev(double x, double a, double b) const;
    // Var y'(x), Cov(y'(x), y''(x)), Var y''(x), the residual variance included.
    std::array<double, 3> SlopeCurvatureCovariance(double x) const;

    // The residuals' standard deviation, widened for their correlation.
    double residualSigma() const { return sigma_; }
    double lambda() const { return lambda_; }
    double effectiveParameters() const { return traceHat_; }
    const std::vector<bool>& kept() const { return kept_; }  // per input point
    double xMin() const { return x0_; }
    double xMax() const { return x0_ + h_ * segments_; }
    double segmentWidth() const { return h_; }

private:
    enum class Variant { Chosen, Detailed, Shifted };
    double Evaluate(double x, int derivative, Variant variant = Variant::Chosen) const;
    // The first coefficient and the four basis values (or their derivative in x) at x.
    int Basis(double x, int derivative, std::array<double, 4>& b, bool shifted = false) const;

    double x0_ = 0.0, h_ = 1.0, yShift_ = 0.0;
    int segments_ = 0;
    std::vector<double> coef_, coefDetailed_, coefShifted_;
    std::vector<double> cov_;  // K × K, row-major, without σ²
    double sigma_ = 0.0, lambda_ = 0.0, traceHat_ = 0.0;
    std::vector<bool> kept_;
};

}  // namespace ventrolla
