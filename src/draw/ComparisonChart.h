#pragma once
// The comparison chart: up to six kept runs over one engine-speed axis.
//
// The upper panel overlays the runs: power solid, torque dashed, one colour
// per run, a legend with each run's name and maxima, and each run's maxima
// marked on its curves. With a baseline chosen, a lower panel shows every
// other run's difference from the baseline (Δ power solid, Δ torque dashed)
// against engine speed. A cursor line, when set, crosses both panels.
//
// Power is shown in one unit throughout (the view's, or the first run's when
// the view names none): a run kept in another unit is converted, its curves,
// legend maxima, cursor readings and differences alike.
//
// The legend gives each run a line of its own, never cut: colour, name,
// maxima, and what else is known of the run (date, model and standard,
// vehicle, note); a line too long for the width is drawn in a smaller type.
// With a baseline, the difference panel shades the 95 % interval of each
// power difference (from both runs' bands) and marks each run's peak-power
// difference with its interval at the panel's right edge; a sentence per run
// under the panel states it ("B proti A: max. výkon +3.8 kW (+2.6 až +5.0,
// 95 %)"), or that it lies within the runs' repeatability, or that its
// interval is unknown (a run without a band, as the classic calculation).
//
// Drawn with QPainter into any rectangle (a widget, an image, an SVG or PDF
// page), so the window, the batch command and the files (ComparisonExport.h)
// show the same chart.
// On a pixel image the curves are one-pixel antialiased lines (fast enough to
// redraw on every mouse move); on a page they are lines of a width that scales
// with the chart.
// Texts go through LocalizeText. Needs the application object (QGuiApplication,
// offscreen is fine).

#include "physics/PeakDifference.h"
#include "runs/KeptRun.h"  // RunCurves, KeptRun

#include <QColor>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace ventrolla {

struct ComparedRun {
    int64_t id = 0;
    std::string name;
    std::string unit;  // "kW", "HP", "PS" (the power curve's unit)
    RunCurves curves;
    double maxPower = 0, maxPowerRpm = 0, maxTorque = 0, maxTorqueRpm = 0;
    int colour = -1;  // index of ComparisonColour; -1: the run's place in the view
    // What the legend and the PDF table tell besides the name; empty when not known.
    std::string keptAt;         // as shown
    std::string vehicleName;
    std::string vehicleValues;  // the vehicle boxes as a line (VehicleValuesText)
    std::string note;
    std::string model, correction;  // as kept: "physical", "eec-80-1269"
};

struct ComparisonView {
    std::vector<ComparedRun> runs;    // up to six, in the order given
    int baseline = -1;                // index into runs; -1: no difference curves
    std::optional<double> cursorRpm;  // the cursor line, when shown
    std::string unit;                 // "kW", "HP", "PS"; empty: the first run's
};

// A kept run as the chart shows it (the date "YYYY-MM-DD HH:MM", UTC).
ComparedRun ComparedFromKept(const KeptRun& run);
// The calculation model and its standard in the user's language:
// "fyzikální, EHS 80/1269", "klasický".
std::string ShownModelText(const std::string& model, const std::string& correction);
// The vehicle boxes in one line in the user's language (empty boxes left out).
std::string VehicleValuesText(const VehicleInputs& vehicle);
// The unit the view shows power in.
std::string ComparisonUnit(const ComparisonView& view);
// Power in unit `from` times this is power in unit `to` (1 for a name not known).
double PowerUnitScale(const std::string& from, const std::string& to);
// The colour of the view's run `index`.
QColor RunColour(const ComparisonView& view, int index);

// Each shown run's peak power with its 95 % interval in the view's unit and,
// with a baseline, its difference from the baseline's peak with the
// interval of that difference (none for the baseline itself).
struct PeakComparison {
    ValueWithInterval peak;
    std::optional<DifferenceWithInterval> difference;
};
std::vector<PeakComparison> ComparePeaks(const ComparisonView& view);
// The sentence of run `index` against the baseline; empty for the baseline or without one.
QString DifferenceSentence(const ComparisonView& view, int index);

// The most runs the chart draws; runs beyond are left out.
inline constexpr int kMaxComparedRuns = 6;

// Six well-separated colours (the index wraps around).
QColor ComparisonColour(int index);

// The overlay and, when a baseline is chosen, the difference panel; the
// cursor line when set. Draws nothing outside `rect`.
void DrawComparisonChart(QPainter& painter, const QRectF& rect, const ComparisonView& view);
// The same in two layers, for a view that keeps the picture and moves only
// the cursor: everything but the cursor line, then the cursor line alone over it.
void DrawComparisonBackground(QPainter& painter, const QRectF& rect, const ComparisonView& view);
void DrawComparisonCursor(QPainter& painter, const QRectF& rect, const ComparisonView& view);

// Engine speed at a horizontal position of the chart drawn into `rect` (for
// the mouse), and back. Positions left or right of the plot give speeds
// beyond the axis; callers clamp if they need to.
double ComparisonRpmAtX(const QRectF& rect, const ComparisonView& view, double x);
double ComparisonXAtRpm(const QRectF& rect, const ComparisonView& view, double rpm);

// Each run's values at `rpm`, linearly interpolated between the samples
// around it: NaN outside a run's range; the differences are NaN without a
// baseline or outside the baseline's range (the baseline's own are 0).
struct CursorReading {
    double power, torque, deltaPower, deltaTorque;
    // The 95 % interval of deltaPower from both runs' bands; NaN where either has none.
    double deltaPowerLow = std::numeric_limits<double>::quiet_NaN();
    double deltaPowerHigh = std::numeric_limits<double>::quiet_NaN();
};
std::vector<CursorReading> ReadAtRpm(const ComparisonView& view, double rpm);

// A value with one decimal ("–" when it is not a number) at an engine speed,
// as the legend and the files write a maximum: "50.0 @ 5000".
QString ValueAtRpmText(double value, double rpm);

// The files of the chart: draw/ComparisonExport.h.

}  // namespace ventrolla
