#include "draw/ComparisonChart.h"

#include "draw/NumberText.h"
#include "i18n/Trans.h"
#include "physics/AirCorrection.h"
#include "measurement/VisibleText.h"
#include "power/VehicleInputs.h"
#include "runs/ComparisonGrid.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ventrolla {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

QString Tr(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

// Power per the run's own unit, in the chart's unit.
double UnitScale(const std::string& from, const std::string& to)
{
    const auto a = PowerUnitFromName(from);
    const auto b = PowerUnitFromName(to);
    if (!a || !b)
        return 1.0;
    return UnitFactor(*b) / UnitFactor(*a);
}

// The curves of the shown runs, ready to be read at any engine speed by the
// grid's rule (CurveValueAt): a curve whose engine speed rises throughout
// (as the calculation gives them) is searched by halves.
class Readings {
public:
    explicit Readings(const ComparisonView& view);
    std::vector<CursorReading> At(double rpm) const;

private:
    struct Curve {
        const RunCurves* curves;
        double scale;  // power into the view's unit
        bool rising;
        bool band;     // the curves carry a power band
    };
    static double Value(const Curve& c, const std::vector<float>& values, double at);
    std::vector<Curve> curves_;
    int baseline_;
};

// A step of 1, 2, 2.5 or 5 times a power of ten giving about `lines` lines up to `top`.
double NiceStep(double top, int lines)
{
    if (!(top > 0.0) || !std::isfinite(top))
        return 1.0;
    const double raw = top / lines;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw)
            return m * magnitude;
    return 10.0 * magnitude;
}

double NiceTop(double value, int lines)
{
    if (!(value > 0.0) || !std::isfinite(value))
        return 1.0;
    const double step = NiceStep(value * 1.05, lines);
    return std::ceil(value * 1.05 / step) * step;
}

int ShownRuns(const ComparisonView& view)
{
    return std::min<int>(static_cast<int>(view.runs.size()), kMaxComparedRuns);
}

bool HasBaseline(const ComparisonView& view)
{
    return view.baseline >= 0 && view.baseline < ShownRuns(view);
}

struct Layout {
    double unit = 1.0;  // one "pixel" of a 500-high chart
    QFont font;
    double lineHeight = 12.0;
    QRectF legend, overlay, difference;  // difference empty without a baseline
    double rpmLow = 0.0, rpmHigh = 1.0;
    double powerTop = 1.0, torqueTop = 1.0;
    double deltaPower = 1.0, deltaTorque = 1.0;  // half-heights of the difference panel
    std::string powerUnit;
    std::vector<double> scale;  // per shown run, into powerUnit
    int sentences = 0;          // lines of difference sentences under the chart
    QRectF sentenceBox;
    bool empty = true;
};

// The chart's geometry and scales. The difference panel's scale takes a scan
// of every run's differences; the cursor and the mouse need only the
// geometry (`withDifferenceScale` false).
Layout MakeLayout(const QRectF& rect, const ComparisonView& view, bool withDifferenceScale = true)
{
    Layout l;
    const int shown = ShownRuns(view);
    l.unit = std::max(0.5, std::min(rect.height() / 500.0, rect.width() / 700.0));
    l.font = QFont(QStringLiteral("DejaVu Sans"));
    l.font.setPixelSize(std::max(6, static_cast<int>(std::lround(11.0 * l.unit))));
    const QFontMetricsF fm(l.font);
    l.lineHeight = fm.height() * 1.25;
    l.powerUnit = ComparisonUnit(view);

    double low = INFINITY, high = -INFINITY, power = 0.0, torque = 0.0;
    for (int i = 0; i < shown; ++i) {
        const ComparedRun& run = view.runs[i];
        l.scale.push_back(UnitScale(run.unit, l.powerUnit));
        const size_t n = run.curves.rpm.size();
        for (size_t k = 0; k < n; ++k) {
            const double r = run.curves.rpm[k];
            if (!std::isfinite(r))
                continue;
            low = std::min(low, r);
            high = std::max(high, r);
            if (k < run.curves.power.size() && std::isfinite(run.curves.power[k]))
                power = std::max(power, run.curves.power[k] * l.scale.back());
            if (k < run.curves.torque.size() && std::isfinite(run.curves.torque[k]))
                torque = std::max(torque, static_cast<double>(run.curves.torque[k]));
        }
    }
    l.empty = !(low < high);
    if (!l.empty) {
        l.rpmLow = std::floor(low / 500.0) * 500.0;
        l.rpmHigh = std::ceil(high / 500.0) * 500.0;
        if (l.rpmHigh <= l.rpmLow)
            l.rpmHigh = l.rpmLow + 500.0;
    }
    // The torque numbers sit on the power grid's lines: the same number of
    // lines, each a round torque step.
    l.powerTop = NiceTop(power, 6);
    const int lines = std::max(1, static_cast<int>(std::lround(l.powerTop / NiceStep(l.powerTop, 6))));
    const double raw = std::max(torque, 1.0) * 1.05 / lines;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double torqueStep = 10.0 * magnitude;
    for (const double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
        if (m * magnitude >= raw) {
            torqueStep = m * magnitude;
            break;
        }
    }
    l.torqueTop = torqueStep * lines;

    const double pad = 6.0 * l.unit;
    const double side = fm.horizontalAdvance(QStringLiteral("-0000.0")) + l.lineHeight + pad;
    // A legend line per run, over the whole width; the sentences under the engine-speed title.
    const int legendRows = shown;
    l.legend = QRectF(rect.left() + 2 * pad, rect.top() + pad, rect.width() - 4 * pad, legendRows * l.lineHeight);
    l.sentences = HasBaseline(view) ? shown - 1 : 0;
    const double plotTop = l.legend.bottom() + (legendRows ? pad : 0.0) + l.lineHeight * 0.5;
    const double plotBottom = rect.bottom() - 2.2 * l.lineHeight - pad - l.sentences * l.lineHeight;
    l.sentenceBox = QRectF(rect.left() + 2 * pad, rect.bottom() - pad - l.sentences * l.lineHeight,
                           rect.width() - 4 * pad, l.sentences * l.lineHeight);
    const double height = std::max(10.0, plotBottom - plotTop);
    const double left = rect.left() + side, width = std::max(10.0, rect.width() - 2 * side);
    if (HasBaseline(view)) {
        const double gap = l.lineHeight * 0.8;
        const double upper = (height - gap) * 0.63;
        l.overlay = QRectF(left, plotTop, width, upper);
        l.difference = QRectF(left, plotTop + upper + gap, width, height - upper - gap);
        if (!withDifferenceScale)
            return l;
        double dp = 0.0, dt = 0.0;
        const int steps = 100;
        const Readings readings(view);
        for (int s = 0; s <= steps; ++s) {
            const double r = l.rpmLow + (l.rpmHigh - l.rpmLow) * s / steps;
            for (const CursorReading& reading : readings.At(r)) {
                for (const double d : {reading.deltaPower, reading.deltaPowerLow, reading.deltaPowerHigh})
                    if (std::isfinite(d))
                        dp = std::max(dp, std::fabs(d));
                if (std::isfinite(reading.deltaTorque))
                    dt = std::max(dt, std::fabs(reading.deltaTorque));
            }
        }
        for (const PeakComparison& peak : ComparePeaks(view))
            if (peak.difference)
                for (const double d : {peak.difference->difference, peak.difference->low, peak.difference->high})
                    if (std::isfinite(d))
                        dp = std::max(dp, std::fabs(d));
        l.deltaPower = NiceTop(dp, 2);
        l.deltaTorque = NiceTop(dt, 2);
    } else {
        l.overlay = QRectF(left, plotTop, width, height);
    }
    return l;
}

double XAt(const Layout& l, double rpm)
{
    return l.overlay.left() + (rpm - l.rpmLow) / (l.rpmHigh - l.rpmLow) * l.overlay.width();
}

QString Number(double value)
{
    return QString::fromStdString(ChartNumberText(value));
}

// A curve's pen. On a pixel image (the window, PNG) a one-pixel antialiased
// line: Qt draws it without building the outline of a wide line, many times
// faster. On a page (SVG, PDF) a line `width` wide.
QPen CurvePen(const QPainter& painter, const QColor& colour, double width, bool dashed)
{
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    QPen pen(colour, pixels ? 1.0 : width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setCosmetic(pixels);
    if (dashed)
        pen.setDashPattern(pixels ? QList<qreal>{6.0 * width / 1.6, 4.0 * width / 1.6} : QList<qreal>{5.0, 3.0});
    return pen;
}

// The points of `piece` that a line through the kept ones passes within
// about `tolerance` of, in one pass: from each kept point the line towards
// the next one is followed as long as the points stay within `tolerance` of
// it (Reumann–Witkam). A smooth curve of hundreds of samples needs a few
// dozen segments on a pixel image.
QPolygonF Simplified(const QPolygonF& piece, double tolerance)
{
    const qsizetype n = piece.size();
    if (n < 3)
        return piece;
    QPolygonF kept;
    kept.append(piece[0]);
    qsizetype anchor = 0;
    qsizetype k = 1;
    while (k < n) {
        const QPointF a = piece[anchor];
        const QPointF d = piece[k] - a;
        const double length = std::hypot(d.x(), d.y());
        qsizetype j = k + 1;
        if (length > 0.0) {
            const double limit = tolerance * length;
            while (j < n) {
                const QPointF v = piece[j] - a;
                if (std::fabs(d.x() * v.y() - d.y() * v.x()) > limit)
                    break;
                ++j;
            }
        }
        anchor = j - 1;
        kept.append(piece[anchor]);
        k = j;
    }
    return kept;
}

// A polyline of (x, y) points; pieces broken where a point is no number. On a
// pixel image the points a tenth of a pixel from the line are left out (the
// drawing is the same to the eye and several times quicker); pages (SVG, PDF)
// get every point.
void DrawBroken(QPainter& painter, const std::vector<QPointF>& points)
{
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const auto draw = [&](const QPolygonF& piece) {
        if (piece.size() > 1)
            painter.drawPolyline(pixels ? Simplified(piece, 0.1) : piece);
    };
    QPolygonF piece;
    piece.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& p : points) {
        if (std::isfinite(p.x()) && std::isfinite(p.y())) {
            piece.append(p);
            continue;
        }
        draw(piece);
        piece.clear();
    }
    draw(piece);
}

// The pen of grid lines and frames: a hairline on a pixel image.
QPen ThinPen(const QPainter& painter, const QColor& colour, double width)
{
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    QPen pen(colour, pixels ? 1.0 : width);
    pen.setCosmetic(pixels);
    return pen;
}

// Vertical engine-speed grid lines, with the numbers under the panel when asked.
void DrawRpmGrid(QPainter& painter, const Layout& l, const QRectF& panel, bool numbers)
{
    const double step = NiceStep(l.rpmHigh - l.rpmLow, 8);
    const QFontMetricsF fm(l.font);
    for (double r = std::ceil(l.rpmLow / step) * step; r <= l.rpmHigh + step * 1e-6; r += step) {
        const double x = XAt(l, r);
        painter.setPen(ThinPen(painter, QColor(215, 215, 215), l.unit * 0.8));
        painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
        if (numbers) {
            painter.setPen(QColor(64, 64, 64));
            const QString text = Number(r);
            painter.drawText(QPointF(x - fm.horizontalAdvance(text) / 2.0, panel.bottom() + fm.ascent() + 3 * l.unit),
                             text);
        }
    }
}

void DrawAxisTitle(QPainter& painter, const QPointF& centre, const QString& text, double angle, const QColor& colour)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(colour);
    const QFontMetricsF fm(painter.font());
    painter.drawText(QPointF(-fm.horizontalAdvance(text) / 2.0, fm.ascent() / 2.0), text);
    painter.restore();
}

void DrawOverlay(QPainter& painter, const Layout& l, const ComparisonView& view)
{
    const QRectF& p = l.overlay;
    const QFontMetricsF fm(l.font);
    DrawRpmGrid(painter, l, p, l.difference.isEmpty());
    // Horizontal lines follow the power axis; torque numbers sit on the same lines.
    const int lines = static_cast<int>(std::lround(l.powerTop / NiceStep(l.powerTop, 6)));
    for (int j = 0; j <= lines; ++j) {
        const double y = p.bottom() - p.height() * j / std::max(1, lines);
        painter.setPen(ThinPen(painter, QColor(215, 215, 215), l.unit * 0.8));
        painter.drawLine(QPointF(p.left(), y), QPointF(p.right(), y));
        painter.setPen(QColor(64, 64, 64));
        const QString power = Number(l.powerTop * j / std::max(1, lines));
        const QString torque = Number(l.torqueTop * j / std::max(1, lines));
        painter.drawText(QPointF(p.left() - fm.horizontalAdvance(power) - 4 * l.unit, y + fm.ascent() / 2.5), power);
        painter.drawText(QPointF(p.right() + 4 * l.unit, y + fm.ascent() / 2.5), torque);
    }
    DrawAxisTitle(painter, QPointF(p.left() - fm.horizontalAdvance(QStringLiteral("0000.0")) - l.lineHeight * 0.6,
                                   p.center().y()),
                  Tr("Výkon") + " [" + QString::fromStdString(l.powerUnit) + "]", -90.0, QColor(40, 40, 40));
    DrawAxisTitle(painter, QPointF(p.right() + fm.horizontalAdvance(QStringLiteral("0000.0")) + l.lineHeight * 0.6,
                                   p.center().y()),
                  Tr("Točivý moment") + " [Nm]", 90.0, QColor(40, 40, 40));

    // The curves are held inside the panel point by point: clipping would make
    // every line several times slower to draw.
    painter.save();
    for (int i = 0; i < ShownRuns(view); ++i) {
        const ComparedRun& run = view.runs[i];
        const QColor colour = RunColour(view, i);
        for (const bool torque : {false, true}) {
            const std::vector<float>& values = torque ? run.curves.torque : run.curves.power;
            const double top = torque ? l.torqueTop : l.powerTop;
            const double factor = torque ? 1.0 : l.scale[i];
            std::vector<QPointF> points;
            const size_t n = std::min(run.curves.rpm.size(), values.size());
            points.reserve(n);
            for (size_t k = 0; k < n; ++k)
                points.emplace_back(XAt(l, run.curves.rpm[k]),
                                    std::clamp(p.bottom() - values[k] * factor / top * p.height(), p.top(), p.bottom()));
            painter.setPen(CurvePen(painter, colour, 1.6 * l.unit, torque));
            DrawBroken(painter, points);
        }
        // The maxima: a ring on the power curve, a filled dot on the torque curve.
        const double radius = 3.5 * l.unit;
        if (std::isfinite(run.maxPower) && std::isfinite(run.maxPowerRpm)) {
            painter.setPen(QPen(colour, 1.4 * l.unit));
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(XAt(l, run.maxPowerRpm), p.bottom() - run.maxPower * l.scale[i] / l.powerTop * p.height()),
                                radius, radius);
        }
        if (std::isfinite(run.maxTorque) && std::isfinite(run.maxTorqueRpm)) {
            painter.setPen(QPen(colour, 1.4 * l.unit));
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(XAt(l, run.maxTorqueRpm), p.bottom() - run.maxTorque / l.torqueTop * p.height()),
                                radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
    }
    painter.restore();
    painter.setPen(ThinPen(painter, QColor(100, 100, 100), l.unit));
    painter.drawRect(p);
}

void DrawDifference(QPainter& painter, const Layout& l, const ComparisonView& view)
{
    const QRectF& p = l.difference;
    const QFontMetricsF fm(l.font);
    DrawRpmGrid(painter, l, p, true);
    const double mid = p.center().y();
    for (const int j : {-1, 0, 1}) {
        const double y = mid - j * p.height() / 2.0;
        painter.setPen(ThinPen(painter, j == 0 ? QColor(120, 120, 120) : QColor(215, 215, 215), l.unit * (j == 0 ? 1.2 : 0.8)));
        painter.drawLine(QPointF(p.left(), y), QPointF(p.right(), y));
        painter.setPen(QColor(64, 64, 64));
        const QString power = (j > 0 ? "+" : "") + Number(l.deltaPower * j);
        const QString torque = (j > 0 ? "+" : "") + Number(l.deltaTorque * j);
        painter.drawText(QPointF(p.left() - fm.horizontalAdvance(power) - 4 * l.unit, y + fm.ascent() / 2.5), power);
        painter.drawText(QPointF(p.right() + 4 * l.unit, y + fm.ascent() / 2.5), torque);
    }
    const QString delta = QString::fromUtf8("Δ ");
    DrawAxisTitle(painter, QPointF(p.left() - fm.horizontalAdvance(QStringLiteral("0000.0")) - l.lineHeight * 0.6, mid),
                  delta + QString::fromStdString(l.powerUnit), -90.0, QColor(40, 40, 40));
    DrawAxisTitle(painter, QPointF(p.right() + fm.horizontalAdvance(QStringLiteral("0000.0")) + l.lineHeight * 0.6, mid),
                  delta + "Nm", 90.0, QColor(40, 40, 40));

    // A point every four pixels: the differences of smooth curves stay smooth.
    const int steps = std::max(50, static_cast<int>(p.width() / std::max(1.0, l.unit) / 4.0));
    const Readings reader(view);
    std::vector<std::vector<CursorReading>> readings;
    readings.reserve(steps + 1);
    std::vector<double> xs;
    for (int s = 0; s <= steps; ++s) {
        const double r = l.rpmLow + (l.rpmHigh - l.rpmLow) * s / steps;
        readings.push_back(reader.At(r));
        xs.push_back(XAt(l, r));
    }
    painter.save();
    const auto yOf = [&](double d) { return std::clamp(mid - d / l.deltaPower * p.height() / 2.0, p.top(), p.bottom()); };
    // The 95 % interval of each power difference, shaded where both runs have a band.
    for (int i = 0; i < ShownRuns(view); ++i) {
        if (i == view.baseline)
            continue;
        QColor shade = RunColour(view, i);
        shade.setAlpha(45);
        QPolygonF area;
        const auto flush = [&] {
            if (area.size() > 2)
                painter.drawPolygon(area);
            area.clear();
        };
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        std::vector<QPointF> upper;
        for (size_t s = 0; s <= readings.size(); ++s) {
            const bool known = s < readings.size() && std::isfinite(readings[s][i].deltaPowerLow) &&
                               std::isfinite(readings[s][i].deltaPowerHigh);
            if (known) {
                upper.emplace_back(xs[s], yOf(readings[s][i].deltaPowerHigh));
                area.prepend(QPointF(xs[s], yOf(readings[s][i].deltaPowerLow)));
                continue;
            }
            for (auto it = upper.rbegin(); it != upper.rend(); ++it)
                area.prepend(*it);
            flush();
            upper.clear();
        }
        painter.setBrush(Qt::NoBrush);
    }
    for (int i = 0; i < ShownRuns(view); ++i) {
        if (i == view.baseline)
            continue;
        for (const bool torque : {false, true}) {
            std::vector<QPointF> points;
            for (size_t s = 0; s < readings.size(); ++s) {
                const double d = torque ? readings[s][i].deltaTorque : readings[s][i].deltaPower;
                const double half = torque ? l.deltaTorque : l.deltaPower;
                points.emplace_back(xs[s], std::clamp(mid - d / half * p.height() / 2.0, p.top(), p.bottom()));
            }
            painter.setPen(CurvePen(painter, RunColour(view, i), 1.6 * l.unit, torque));
            DrawBroken(painter, points);
        }
    }
    // Each run's peak-power difference with its interval, at the right edge.
    const std::vector<PeakComparison> peaks = ComparePeaks(view);
    int mark = 0;
    for (int i = 0; i < ShownRuns(view); ++i) {
        if (!peaks[i].difference || !std::isfinite(peaks[i].difference->difference))
            continue;
        const DifferenceWithInterval& d = *peaks[i].difference;
        const double x = p.right() - (++mark) * 9.0 * l.unit;
        const QColor colour = RunColour(view, i);
        painter.setPen(QPen(colour, 1.6 * l.unit));
        if (std::isfinite(d.low) && std::isfinite(d.high)) {
            painter.drawLine(QPointF(x, yOf(d.low)), QPointF(x, yOf(d.high)));
            for (const double y : {yOf(d.low), yOf(d.high)})
                painter.drawLine(QPointF(x - 3 * l.unit, y), QPointF(x + 3 * l.unit, y));
        }
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(x, yOf(d.difference)), 2.8 * l.unit, 2.8 * l.unit);
        painter.setBrush(Qt::NoBrush);
    }
    painter.restore();
    const QString title = fm.elidedText(Tr("Rozdíl proti") + ": " + QString::fromStdString(EscapeControlCharacters(view.runs[view.baseline].name)),
                                        Qt::ElideRight, p.width() - 14 * l.unit);
    const QRectF titleBox(p.left() + 3 * l.unit, p.top() + 2 * l.unit, fm.horizontalAdvance(title) + 6 * l.unit,
                          fm.height() + 2 * l.unit);
    painter.fillRect(titleBox, QColor(255, 255, 255, 215));
    painter.setPen(RunColour(view, view.baseline).darker(130));
    painter.drawText(titleBox, Qt::AlignCenter, title);
    painter.setPen(ThinPen(painter, QColor(100, 100, 100), l.unit));
    painter.drawRect(p);
}

QString Decimal(double value, bool withSign = false)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    QString text = QString::number(value, 'f', 1);
    if (withSign && value >= 0.0)
        text.prepend('+');
    return text;
}

// Draws `text` on one line at `left`, `baseline`, within `width`: in a smaller
// type (down to two thirds) when it is too long, and only then cut after
// `keep` characters are through (the part that must stay whole).
void DrawFittedLine(QPainter& painter, const QFont& font, const QString& text, int keep, double left, double baseline,
                    double width)
{
    QFont f = font;
    QFontMetricsF fm(f);
    const double full = fm.horizontalAdvance(text);
    if (full > width && width > 0.0) {
        const double shrink = std::max(2.0 / 3.0, width / full);
        f.setPixelSize(std::max(5, static_cast<int>(std::floor(font.pixelSize() * shrink))));
        fm = QFontMetricsF(f);
    }
    QString shown = text;
    if (fm.horizontalAdvance(shown) > width) {
        const QString head = text.left(keep);
        const double rest = width - fm.horizontalAdvance(head);
        shown = rest > fm.horizontalAdvance(QStringLiteral("……")) ? head + fm.elidedText(text.mid(keep), Qt::ElideRight, rest)
                                                                  : fm.elidedText(text, Qt::ElideRight, width);
    }
    painter.save();
    painter.setFont(f);
    painter.drawText(QPointF(left, baseline), shown);
    painter.restore();
}

void DrawLegend(QPainter& painter, const Layout& l, const ComparisonView& view)
{
    const QFontMetricsF fm(l.font);
    for (int i = 0; i < ShownRuns(view); ++i) {
        const ComparedRun& run = view.runs[i];
        const double x = l.legend.left();
        const double y = l.legend.top() + i * l.lineHeight + l.lineHeight / 2.0;
        const double sample = 14.0 * l.unit;
        QPen pen(RunColour(view, i), 2.0 * l.unit, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y), QPointF(x + sample, y));
        pen.setDashPattern({2.5, 1.5});
        painter.setPen(pen);
        painter.drawLine(QPointF(x + sample + 3 * l.unit, y), QPointF(x + 2 * sample + 3 * l.unit, y));
        const QString head = QString::fromStdString(EscapeControlCharacters(run.name)) +
                             QStringLiteral("   %1 %2 @ %3 · %4 Nm @ %5")
                                 .arg(Decimal(run.maxPower * l.scale[i]), QString::fromStdString(l.powerUnit),
                                      Number(std::round(run.maxPowerRpm)), Decimal(run.maxTorque),
                                      Number(std::round(run.maxTorqueRpm)));
        QStringList details;
        for (const std::string* part : {&run.keptAt, &run.vehicleName})
            if (!part->empty())
                details << QString::fromStdString(EscapeControlCharacters(*part));
        if (!run.model.empty())
            details.insert(std::min<qsizetype>(1, details.size()), QString::fromStdString(ShownModelText(run.model, run.correction)));
        if (!run.note.empty())
            details << QString::fromStdString(EscapeControlCharacters(run.note)).simplified();
        const QString text = details.isEmpty() ? head : head + QStringLiteral("   ") + details.join(QStringLiteral(" · "));
        const double textLeft = x + 2 * sample + 8 * l.unit;
        painter.setPen(RunColour(view, i).darker(130));
        DrawFittedLine(painter, l.font, text, static_cast<int>(head.size()), textLeft, y + fm.ascent() / 2.5,
                       l.legend.right() - textLeft);
    }
}

void DrawSentences(QPainter& painter, const Layout& l, const ComparisonView& view)
{
    const QFontMetricsF fm(l.font);
    int line = 0;
    for (int i = 0; i < ShownRuns(view); ++i) {
        const QString sentence = DifferenceSentence(view, i);
        if (sentence.isEmpty())
            continue;
        painter.setPen(RunColour(view, i).darker(130));
        const double y = l.sentenceBox.top() + line++ * l.lineHeight + l.lineHeight / 2.0 + fm.ascent() / 2.5;
        DrawFittedLine(painter, l.font, sentence, static_cast<int>(sentence.size()), l.sentenceBox.left(), y,
                       l.sentenceBox.width());
    }
}

void DrawCursor(QPainter& painter, const Layout& l, double rpm)
{
    const double x = XAt(l, rpm);
    const double bottom = l.difference.isEmpty() ? l.overlay.bottom() : l.difference.bottom();
    if (x < l.overlay.left() || x > l.overlay.right())
        return;
    painter.setPen(ThinPen(painter, QColor(30, 30, 30), l.unit));
    painter.drawLine(QPointF(x, l.overlay.top()), QPointF(x, bottom));
    const QFontMetricsF fm(l.font);
    const QString text = Number(std::round(rpm));
    const double w = fm.horizontalAdvance(text);
    const QRectF box(std::min(x + 3 * l.unit, l.overlay.right() - w - 4 * l.unit), l.overlay.top() + 2 * l.unit,
                     w + 4 * l.unit, fm.height());
    painter.fillRect(box, QColor(255, 255, 255, 220));
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

QColor ComparisonColour(int index)
{
    static const std::array<QColor, 6> colours = {
        QColor(0, 90, 200),   // blue
        QColor(215, 40, 40),  // red
        QColor(20, 150, 50),  // green
        QColor(240, 140, 0),  // orange
        QColor(140, 60, 180), // purple
        QColor(0, 170, 190),  // cyan
    };
    const int n = static_cast<int>(colours.size());
    return colours[((index % n) + n) % n];
}

QColor RunColour(const ComparisonView& view, int index)
{
    if (index >= 0 && index < static_cast<int>(view.runs.size()) && view.runs[index].colour >= 0)
        return ComparisonColour(view.runs[index].colour);
    return ComparisonColour(index);
}

double PowerUnitScale(const std::string& from, const std::string& to)
{
    return UnitScale(from, to);
}

std::string ComparisonUnit(const ComparisonView& view)
{
    if (PowerUnitFromName(view.unit))
        return view.unit;
    return view.runs.empty() ? std::string("kW") : view.runs.front().unit;
}

std::string ShownModelText(const std::string& model, const std::string& correction)
{
    std::string text = model == "classic"    ? LocalizeText("klasický")
                       : model == "physical" ? LocalizeText("fyzikální")
                                             : model;
    if (!correction.empty() && correction != "none") {
        const auto standard = CorrectionFromId(correction);
        text += ", " + (standard ? LocalizeText(CorrectionName(*standard)) : correction);
    }
    return text;
}

std::string VehicleValuesText(const VehicleInputs& v)
{
    // A number and its unit never part at a line's end (no-break spaces).
    const std::string nbsp = "\u00a0";
    std::vector<std::string> parts;
    const auto add = [&](const char* czech, const std::string& value, const char* unit) {
        if (!value.empty())
            parts.push_back(LocalizeText(czech) + " " + value + (*unit ? nbsp + unit : std::string()));
    };
    add("hmotnost", v.tvaha, "kg");
    if (!v.txtprev1.empty() || !v.txtprev2.empty())
        parts.push_back(LocalizeText("převody") + " " + v.txtprev1 + nbsp + "×" + nbsp + v.txtprev2);
    if (!v.r1.empty() || !v.r2.empty() || !v.r3.empty())
        parts.push_back(LocalizeText("pneumatika") + " " + v.r2 + "/" + v.r3 + nbsp + "R" + v.r1);
    add("plocha", v.txtplocha, "");  // as typed: thousandths of a square metre
    if (!v.txttreni.empty())
        parts.push_back("cx " + v.txttreni);
    add("ztráty", v.txtztr, "%");
    add("teplota", v.txtteplota, "°C");
    add("tlak", v.txttlak, "hPa");
    add("výška", v.txtvyska, "m");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

ComparedRun ComparedFromKept(const KeptRun& r)
{
    ComparedRun c;
    c.id = r.id;
    c.name = r.name;
    c.unit = std::string(PowerUnitName(r.vehicle.unit));
    c.curves = r.curves;
    c.maxPower = r.maxPower;
    c.maxPowerRpm = r.maxPowerRpm;
    c.maxTorque = r.maxTorque;
    c.maxTorqueRpm = r.maxTorqueRpm;
    // "2026-12-13T04:45:00Z" as "2026-12-13 04:45".
    c.keptAt = r.keptAt.substr(0, 16);
    if (c.keptAt.size() > 10 && c.keptAt[10] == 'T')
        c.keptAt[10] = ' ';
    c.vehicleName = r.vehicleName;
    c.vehicleValues = VehicleValuesText(r.vehicle);
    c.note = r.note;
    c.model = r.model;
    c.correction = r.correction;
    return c;
}

std::vector<PeakComparison> ComparePeaks(const ComparisonView& view)
{
    const std::string unit = ComparisonUnit(view);
    std::vector<PeakComparison> peaks;
    for (int i = 0; i < ShownRuns(view); ++i) {
        const ComparedRun& run = view.runs[i];
        peaks.push_back({PeakPowerWithInterval({run.curves.rpm, run.curves.powerLow, run.curves.powerHigh},
                                               run.maxPower, run.maxPowerRpm, UnitScale(run.unit, unit)),
                         std::nullopt});
    }
    if (HasBaseline(view))
        for (int i = 0; i < ShownRuns(view); ++i)
            if (i != view.baseline)
                peaks[i].difference = Difference(peaks[i].peak, peaks[view.baseline].peak);
    return peaks;
}

QString DifferenceSentence(const ComparisonView& view, int index)
{
    if (!HasBaseline(view) || index == view.baseline || index < 0 || index >= ShownRuns(view))
        return {};
    const PeakComparison peak = ComparePeaks(view)[index];
    const DifferenceWithInterval& d = *peak.difference;
    QString text = QString::fromStdString(view.runs[index].name) + ' ' + Tr("proti") + ' ' +
                   QString::fromStdString(view.runs[view.baseline].name) + ": " + Tr("nejvyšší výkon") + ' ' +
                   Decimal(d.difference, true) + ' ' + QString::fromStdString(ComparisonUnit(view));
    if (!d.significant)
        return text + QStringLiteral(", ") + Tr("interval neznámý, běh bez pásma nejistoty");
    text += QStringLiteral(" (%1 %2 %3, 95 %)").arg(Decimal(d.low, true), Tr("až"), Decimal(d.high, true));
    if (!*d.significant)
        text += QStringLiteral(", ") + Tr("v mezích opakovatelnosti běhů");
    return text;
}

void DrawComparisonChart(QPainter& painter, const QRectF& rect, const ComparisonView& view)
{
    DrawComparisonBackground(painter, rect, view);
    DrawComparisonCursor(painter, rect, view);
}

void DrawComparisonBackground(QPainter& painter, const QRectF& rect, const ComparisonView& view)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect, Qt::white);
    const Layout l = MakeLayout(rect, view);
    painter.setFont(l.font);
    if (l.empty) {
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(rect, Qt::AlignCenter, Tr("Žádný běh k porovnání"));
        painter.restore();
        return;
    }
    DrawLegend(painter, l, view);
    DrawOverlay(painter, l, view);
    if (!l.difference.isEmpty()) {
        DrawDifference(painter, l, view);
        DrawSentences(painter, l, view);
    }
    const QRectF& bottomPanel = l.difference.isEmpty() ? l.overlay : l.difference;
    const QFontMetricsF fm(l.font);
    painter.setPen(QColor(40, 40, 40));
    const QString rpmTitle = Tr("Otáčky") + " [" + Tr("ot/min") + "]";
    painter.drawText(QPointF(bottomPanel.center().x() - fm.horizontalAdvance(rpmTitle) / 2.0,
                             bottomPanel.bottom() + l.lineHeight + fm.ascent() + 3 * l.unit),
                     rpmTitle);
    painter.restore();
}

void DrawComparisonCursor(QPainter& painter, const QRectF& rect, const ComparisonView& view)
{
    if (!view.cursorRpm || !std::isfinite(*view.cursorRpm))
        return;
    const Layout l = MakeLayout(rect, view, false);
    if (l.empty)
        return;
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(l.font);
    DrawCursor(painter, l, *view.cursorRpm);
    painter.restore();
}

double ComparisonRpmAtX(const QRectF& rect, const ComparisonView& view, double x)
{
    const Layout l = MakeLayout(rect, view, false);
    return l.rpmLow + (x - l.overlay.left()) / l.overlay.width() * (l.rpmHigh - l.rpmLow);
}

double ComparisonXAtRpm(const QRectF& rect, const ComparisonView& view, double rpm)
{
    return XAt(MakeLayout(rect, view, false), rpm);
}

Readings::Readings(const ComparisonView& view) : baseline_(HasBaseline(view) ? view.baseline : -1)
{
    const int shown = ShownRuns(view);
    const std::string unit = ComparisonUnit(view);
    for (int i = 0; i < shown; ++i) {
        const RunCurves& c = view.runs[i].curves;
        const bool rising = RisesThroughout(c.rpm);
        curves_.push_back({&c, UnitScale(view.runs[i].unit, unit), rising, !c.powerLow.empty() && !c.powerHigh.empty()});
    }
}

double Readings::Value(const Curve& c, const std::vector<float>& values, double at)
{
    return CurveValueAt(c.curves->rpm, values, at, c.rising).value_or(kNaN);
}

std::vector<CursorReading> Readings::At(double rpm) const
{
    std::vector<CursorReading> readings;
    readings.reserve(curves_.size());
    for (const Curve& c : curves_)
        readings.push_back({Value(c, c.curves->power, rpm) * c.scale, Value(c, c.curves->torque, rpm), kNaN, kNaN});
    if (baseline_ >= 0) {
        const auto withBand = [&](size_t i) {
            const Curve& c = curves_[i];
            if (!c.band)
                return ValueWithInterval{readings[i].power, kNaN, kNaN};
            return ValueWithInterval{readings[i].power, Value(c, c.curves->powerLow, rpm) * c.scale,
                                     Value(c, c.curves->powerHigh, rpm) * c.scale};
        };
        const ValueWithInterval basePower = withBand(static_cast<size_t>(baseline_));
        const CursorReading base = readings[baseline_];
        for (size_t i = 0; i < readings.size(); ++i) {
            CursorReading& r = readings[i];
            r.deltaPower = r.power - base.power;
            r.deltaTorque = r.torque - base.torque;
            if (static_cast<int>(i) == baseline_ || !curves_[i].band || !curves_[baseline_].band)
                continue;
            const DifferenceWithInterval d = Difference(withBand(i), basePower);
            r.deltaPowerLow = d.low;
            r.deltaPowerHigh = d.high;
        }
    }
    return readings;
}

std::vector<CursorReading> ReadAtRpm(const ComparisonView& view, double rpm)
{
    return Readings(view).At(rpm);
}

QString ValueAtRpmText(double value, double rpm)
{
    return Decimal(value) + " @ " + Number(std::round(rpm));
}

}  // namespace ventrolla
