/*
 * Draws the engine power chart: a white picture with the physical model's bands, a dotted grid
 * numbered for engine speed, torque and power, the power and torque curves, the maximum labels
 * and, for the physical model, notes on the correction and speed jumps. DrawPowerChart fixes the
 * order: clearing and bands first, then the grid, whose dotted gaps leave the bands visible, then
 * the curves over the grid, then the captions. Grid and curves are laid out in twips and text in
 * pixels, so functions switch the picture's scale and line style and set them back to pixels and
 * solid. For the physical model, captions are placed through FreePlaces built from the pixels
 * already drawn, so they avoid curves, bands, numbers and earlier captions.
 */
#include "draw/PowerChart.h"

#include "draw/FreePlace.h"
#include "draw/NumberText.h"
#include "measurement/Numeric.h"
#include "physics/PhysicalModel.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <optional>
#include <string>

#ifndef VENTROLLA_VERSION_TEXT
// Shown in the credit line at the chart's foot.
#define VENTROLLA_VERSION_TEXT "2.1.14"
#endif

namespace ventrolla {

namespace {

// Each grid has about ten lines; the bound only stops nonsense tops from
// drawing without end.
constexpr int kMaxPowerGridLines = 1000;

// base × nearest(0.3 + top / 10 / base); a step of 0 becomes 1.
double ValueStep(double top, double base)
{
    // Example: top 180 with base 20 gives 20 × nearest(0.3 + 0.9) = 20; a top of 0 gives
    // nearest(0.3) = 0, so the step becomes 1.
    const double step = base * RoundHalfEven(0.3 + top / 10.0 / base);
    return step == 0.0 ? 1.0 : step;
}

std::string LabelText(const LocalizeFn& localize, const std::string& caption, int value, int rpm)
{
    // Only the caption goes through localize; the digits are appended, e.g. "Max Nm:" with 250 and
    // 4500 gives "Max Nm:250@4500".
    const std::string text = localize ? localize(caption) : caption;
    return text + std::to_string(value) + "@" + std::to_string(rpm);
}

// The colours a caption of the physical model's chart may cover: the
// background and the grid lines (their numbers, the curves, the bands and
// other captions it may not).
FreePlaces ChartPlaces(const Picture& target)
{
    return FreePlaces(target, {Rgb(255, 255, 255), kRpmGridColor, kTorqueGridColor, kPowerGridColor});
}

// The size a text takes in the picture's font (bold is spread a pixel a character).
QSize TextSize(const Picture& target, const std::string& text)
{
    const QFontMetrics metrics(target.Font());
    const QString shown = QString::fromStdString(text);
    // Example: a 10-character bold text that the metrics make 80 pixels wide takes 80 + 10 + 1 =
    // 91.
    const int spread = target.Font().bold() ? static_cast<int>(shown.size()) : 0;
    return QSize(metrics.horizontalAdvance(shown) + spread + 1, metrics.height());
}

// The lowest row a caption may start on: above the credit line at the bottom.
int LowestCaptionRow(const Picture& target, int height)
{
    // The credit line is drawn 20 pixels above the bottom, so a caption ending here stops 2 pixels
    // above it; a 16-pixel caption on a 244-pixel chart starts no lower than row 206.
    return target.PixelHeight() - 22 - height;
}

// One curve in twips: the first point (and any after a point at (0, 0)) is a
// single pixel, the others are joined by solid lines.
void DrawCurve(Picture& target, const std::vector<float>& rpm, const std::vector<float>& values, double valueTop,
               double rpmTop, QRgb color)
{
    const double w = target.ScaleWidth();
    const double h = target.ScaleHeight();
    // If either scale cannot be computed, the curve is not drawn.
    const std::optional<double> xScale = CheckedDivide(w, rpmTop);
    const std::optional<double> yScale = CheckedDivide(h, valueTop);
    if (!xScale || !yScale)
        return;
    const size_t count = std::min(rpm.size(), values.size());
    double px = 0.0;
    double py = 0.0;
    for (size_t k = 0; k < count; ++k) {
        // Only x is rounded, to whole twips; the picture then rounds both to pixels.
        const double x = RoundHalfEven(rpm[k] * *xScale);
        const double y = h - values[k] * *yScale;
        if (px == 0.0 && py == 0.0)
            target.SetPixel(x, y, color);
        else
            target.Line(px, py, x, y, color);
        px = x;
        py = y;
    }
}

}  // namespace

double RpmGridStep(double top)
{
    // Adding 0.5 rounds a tenth of the top up to whole thousands: top 7000 gives nearest(1.2) =
    // 1000 and 15000 gives nearest(2.0) = 2000, but a top of 0 gives nearest(0.5) = 0, halves
    // going to even.
    return 1000.0 * RoundHalfEven(top / 10.0 / 1000.0 + 0.5);
}

double TorqueGridStep(double top)
{
    double base = 50.0;
    // Later tests override earlier ones: a top of 80 gets base 20 and then 10.
    if (top <= 200.0)
        base = 20.0;
    if (top <= 100.0)
        base = 10.0;
    return ValueStep(top, base);
}

double PowerGridStep(double top)
{
    double base = 50.0;
    // Same scheme with bases 50, 25 and 10; top 240 gives 25 × nearest(0.3 + 0.96) = 25.
    if (top <= 250.0)
        base = 25.0;
    if (top <= 100.0)
        base = 10.0;
    return ValueStep(top, base);
}

std::string ChartCreditText()
{
    return std::string("Helvorant Quorix ") + VENTROLLA_VERSION_TEXT;
}

void DrawPowerChartFrame(Picture& target, double powerTop, double torqueTop, double rpmTop)
{
    // Set again to pixels and solid at the end, whatever they were on entry.
    target.SetScale(ScaleMode::Twips);
    target.SetLineStyle(LineStyle::Dotted);
    const double w = target.ScaleWidth();
    const double h = target.ScaleHeight();

    // Engine-speed lines, numbered along the top.
    const double rpmStep = RpmGridStep(rpmTop);
    if (const auto lines = CheckedDivide(rpmTop, rpmStep)) {
        for (int j = 1; j <= *lines && j <= kMaxPowerGridLines; ++j) {
            // Example: a 271-pixel chart is 4065 twips wide; with top 7000 and step 1000 the first
            // line is at 4065 × 1000 / 7000 ≈ 580.7 twips, pixel 39, and its number starts at
            // 580.7 / 15 − 13 ≈ 25.7, pixel 26.
            const auto x = CheckedDivide(rpmStep * j * w, rpmTop);
            if (!x)
                continue;
            // Lines start 240 twips (16 pixels) down, below the speed numbers.
            target.Line(*x, 240.0, *x, h, kRpmGridColor);
            target.SetForeColor(kRpmTextColor);
            // TextOut takes pixels whatever the scale, so twips positions are divided by
            // kTwipsPerPixel here and below.
            target.TextOut(*x / Picture::kTwipsPerPixel - 13.0, 3.0, ChartNumberText(rpmStep * j));
        }
    }

    // Torque lines, numbered on the left, one pixel above the power lines' places.
    const double torqueStep = TorqueGridStep(torqueTop);
    if (const auto lines = CheckedDivide(torqueTop, torqueStep)) {
        for (int j = 1; j <= *lines && j <= kMaxPowerGridLines; ++j) {
            const auto dy = CheckedDivide(torqueStep * j * h, torqueTop);
            if (!dy)
                continue;
            const double y = h - *dy;
            // Drawn 15 twips (one pixel) higher, so a torque line and a power line at the same
            // height stay apart, while the number stays at y.
            target.Line(0.0, y - 15.0, w, y - 15.0, kTorqueGridColor);
            target.SetForeColor(kTorqueTextColor);
            target.TextOut(3.0, y / Picture::kTwipsPerPixel, ChartNumberText(torqueStep * j));
        }
    }

    // Power lines, numbered on the right.
    const double powerStep = PowerGridStep(powerTop);
    if (const auto lines = CheckedDivide(powerTop, powerStep)) {
        for (int j = 1; j <= *lines && j <= kMaxPowerGridLines; ++j) {
            const auto dy = CheckedDivide(powerStep * j * h, powerTop);
            if (!dy)
                continue;
            const double y = h - *dy;
            target.Line(0.0, y, w, y, kPowerGridColor);
            target.SetForeColor(kPowerTextColor);
            // Numbers start 24 pixels in from the right edge, on the line's row.
            target.TextOut(w / Picture::kTwipsPerPixel - 24.0, y / Picture::kTwipsPerPixel, ChartNumberText(powerStep * j));
        }
    }

    target.SetForeColor(Rgb(0, 0, 0));
    // Starts 70 pixels left of the middle, 20 above the bottom; the fore colour stays black
    // afterwards.
    target.TextOut(w / Picture::kTwipsPerPixel / 2.0 - 70.0, h / Picture::kTwipsPerPixel - 20.0, ChartCreditText());

    target.SetScale(ScaleMode::Pixels);
    target.SetLineStyle(LineStyle::Solid);
}

void DrawPowerCurves(Picture& target, const MeasurementState& state)
{
    // This clears the whole picture to white, so each call redraws from scratch and white counts
    // as free for later captions.
    target.SetBackColor(Rgb(255, 255, 255));
    DrawPowerBand(target, state);
    DrawPowerChartFrame(target, state.powerAxisMax, state.torqueAxisMax, state.powerChartRpmMax);
    // The frame leaves pixel scale, so twips is set again; both curves share the speed axis but
    // each uses its own value top.
    target.SetScale(ScaleMode::Twips);
    DrawCurve(target, state.resultRpm, state.powerValues, state.powerAxisMax, state.powerChartRpmMax,
              kPowerCurveColor);
    DrawCurve(target, state.resultRpm, state.torqueValues, state.torqueAxisMax, state.powerChartRpmMax,
              kTorqueCurveColor);
    target.SetScale(ScaleMode::Pixels);
}

void DrawMaximumLabels(Picture& target, const MeasurementState& state, std::string_view unitText,
                       const LocalizeFn& localize)
{
    const double w = target.PixelWidth();
    if (state.physicalModel) {
        // The physical model's chart: each label where no curve or band runs,
        // as near its usual corner as there is room (there when there is none).
        target.SetScale(ScaleMode::Pixels);
        // Set before ChartPlaces and before measuring, so sizes fit the bold text; the font stays
        // bold after return.
        target.SetFontBold(true);
        FreePlaces places = ChartPlaces(target);
        const struct {
            std::string text;
            QRgb colour;
            bool right;
        } labels[] = {
            {LabelText(localize, "Max " + std::string(unitText) + ":", state.maxPower, state.maxPowerRpm),
             kMaxPowerColor, true},
            {LabelText(localize, "Max Nm:", state.maxTorque, state.maxTorqueRpm), kMaxTorqueColor, false},
        };
        for (const auto& label : labels) {
            const QSize size = TextSize(target, label.text);
            // Example for the right label on a 271-pixel chart, text 120 wide: usual 141, pushed
            // 271 − 30 − 120 = 121, so the columns given are 121, middle 75, then 30; the left
            // label's usual and pushed are both 30.
            const int usual = label.right ? static_cast<int>(w) - 130 : 30;
            const int pushed = label.right ? static_cast<int>(w) - 30 - size.width() : 30;
            const int middle = (static_cast<int>(w) - size.width()) / 2;
            const QPoint at = places.Find(size, 20, LowestCaptionRow(target, size.height()),
                                          {std::min(usual, pushed), middle, label.right ? 30 : pushed})
                                  .value_or(QPoint(usual, 20));
            target.SetForeColor(label.colour);
            target.TextOut(at.x(), at.y(), label.text);
            // Taken so the next label avoids it, since the white gaps between letters would
            // otherwise look free.
            places.Take(QRect(at, size));
        }
        return;
    }
    // Fixed places: power 130 pixels left of the right edge, torque 30 from the left, both on row
    // 20.
    target.SetForeColor(kMaxPowerColor);
    target.SetFontBold(true);
    target.TextOut(w - 130.0, 20.0,
                   LabelText(localize, "Max " + std::string(unitText) + ":", state.maxPower, state.maxPowerRpm));
    target.SetForeColor(kMaxTorqueColor);
    target.TextOut(30.0, 20.0, LabelText(localize, "Max Nm:", state.maxTorque, state.maxTorqueRpm));
}

void DrawFailureReason(Picture& target, const std::vector<std::string>& lines)
{
    // Drawn non-bold even after DrawMaximumLabels left the font bold; the kept font is restored at
    // the end.
    const QFont kept = target.Font();
    QFont font = kept;
    font.setBold(false);
    target.SetFont(font);
    target.SetForeColor(kFailureReasonColor);
    const QFontMetrics metrics(font);
    const double width = target.PixelWidth();
    // A line wider than the chart is broken between words.
    std::vector<QString> rows;
    for (const std::string& line : lines) {
        QString row;
        // Runs of spaces are dropped; a word longer than the width less 8 stays whole on its own
        // row, and an empty line gives an empty row.
        for (const QString& word : QString::fromStdString(line).split(' ', Qt::SkipEmptyParts)) {
            const QString longer = row.isEmpty() ? word : row + ' ' + word;
            if (!row.isEmpty() && metrics.horizontalAdvance(longer) > width - 8) {
                rows.push_back(row);
                row = word;
            } else {
                row = longer;
            }
        }
        rows.push_back(row);
    }
    // Centred vertically but not above row 45; 3 rows 16 high on a 244-pixel chart start at 122 −
    // 24 = 98.
    double y = std::max(45.0, target.PixelHeight() / 2.0 - metrics.height() * (rows.size() / 2.0));
    for (const QString& row : rows) {
        const double textWidth = metrics.horizontalAdvance(row);
        // Centred across the chart, never left of pixel 2; rows are 2 pixels apart.
        target.TextOut(std::max(2.0, std::floor((width - textWidth) / 2.0)), y, row.toStdString());
        y += metrics.height() + 2;
    }
    target.SetFont(kept);
}

void DrawPowerChart(Picture& target, const MeasurementState& state, std::string_view unitText,
                    const LocalizeFn& localize)
{
    // Labels are placed against the curves' pixels, and the notes after them, so the notes avoid
    // the labels too.
    DrawPowerCurves(target, state);
    DrawMaximumLabels(target, state, unitText, localize);
    DrawModelNotes(target, state, localize);
}

namespace {

// One band (low and high edges over the result's engine speeds) as a vertical
// line per pixel column, the edges interpolated between samples.
void DrawBand(Picture& target, const std::vector<float>& rpm, const std::vector<float>& low,
              const std::vector<float>& high, double rpmTop, double valueTop, QRgb colour)
{
    const size_t count = std::min({rpm.size(), low.size(), high.size()});
    const std::optional<double> xScale = CheckedDivide(target.PixelWidth(), rpmTop);
    const std::optional<double> yScale = CheckedDivide(target.PixelHeight(), valueTop);
    if (count < 2 || !xScale || !yScale)
        return;
    const double h = target.PixelHeight();
    // Edges are held to one pixel beyond the picture, so far-off values give short lines that
    // still reach the edge.
    const auto clampY = [h](double y) { return std::clamp(y, -1.0, h + 1.0); };
    for (size_t k = 0; k + 1 < count; ++k) {
        const double x0 = rpm[k] * *xScale, x1 = rpm[k + 1] * *xScale;
        // Segments whose speed does not rise, or whose positions are not numbers, are skipped.
        if (!(x1 > x0))
            continue;
        // Example: x0 10.4 and x1 12.8 fill columns 11 and 12; at 11, u = 0.6 / 2.4 = 0.25. At
        // most 4096 columns per segment.
        for (double x = std::ceil(x0); x <= x1 && x < x0 + 4096.0; x += 1.0) {
            const double u = (x - x0) / (x1 - x0);
            const double lo = low[k] + u * (low[k + 1] - low[k]);
            const double hi = high[k] + u * (high[k + 1] - high[k]);
            target.Line(x, clampY(h - hi * *yScale), x, clampY(h - lo * *yScale), colour);
        }
    }
}

}  // namespace

void DrawPowerBand(Picture& target, const MeasurementState& state)
{
    if (!state.physicalModel)
        return;
    target.SetScale(ScaleMode::Pixels);
    // The torque band first: where the two meet, the power band lies over it.
    DrawBand(target, state.resultRpm, state.torqueLow, state.torqueHigh, double(state.powerChartRpmMax),
             state.torqueAxisMax, kTorqueBandColor);
    DrawBand(target, state.resultRpm, state.powerLow, state.powerHigh, double(state.powerChartRpmMax),
             state.powerAxisMax, kPowerBandColor);
}

void DrawModelNotes(Picture& target, const MeasurementState& state, const LocalizeFn& localize)
{
    // Notes appear only for the physical model with a named correction.
    if (!state.physicalModel || state.correctionName.empty())
        return;
    const auto tr = [&](const std::string& czech) { return localize ? localize(czech) : czech; };
    const QFont kept = target.Font();
    QFont font = kept;
    font.setBold(false);
    target.SetFont(font);
    target.SetScale(ScaleMode::Pixels);
    const QFontMetrics metrics(font);
    const double width = target.PixelWidth();
    const int lineHeight = metrics.height() + 2;

    // Lines broken between words where wider than the chart.
    const auto broken = [&](const std::string& text) {
        std::vector<std::string> lines;
        QString row;
        for (const QString& word : QString::fromStdString(text).split(' ', Qt::SkipEmptyParts)) {
            const QString longer = row.isEmpty() ? word : row + ' ' + word;
            if (!row.isEmpty() && metrics.horizontalAdvance(longer) > width - 8) {
                lines.push_back(row.toStdString());
                row = word;
            } else {
                row = longer;
            }
        }
        lines.push_back(row.toStdString());
        return lines;
    };
    // A block of lines, each centred in the block, placed where no curve,
    // band, number or label lies: centred across the chart if there is room,
    // else at the left or the right; under the maximum labels when nowhere.
    FreePlaces places = ChartPlaces(target);
    // One line under the labels' row 20 (38 for 18-pixel lines); it moves below each block drawn,
    // so blocks that find no room stack downward.
    double fallbackY = 20.0 + lineHeight;
    const auto block = [&](const std::vector<std::string>& lines, QRgb colour) {
        int blockWidth = 0;
        for (const std::string& line : lines)
            blockWidth = std::max(blockWidth, static_cast<int>(metrics.horizontalAdvance(QString::fromStdString(line))));
        // As wide as the widest line plus one, as high as all its lines.
        const QSize size(blockWidth + 1, lineHeight * static_cast<int>(lines.size()));
        const int centre = static_cast<int>(std::floor((width - size.width()) / 2.0));
        const std::optional<QPoint> found =
            places.Find(size, 20, LowestCaptionRow(target, size.height()),
                        {centre, 40, static_cast<int>(width) - 40 - size.width()});
        const QPoint at = found.value_or(QPoint(std::max(2, centre), static_cast<int>(fallbackY)));
        target.SetForeColor(colour);
        double y = at.y();
        for (const std::string& line : lines) {
            const double lineWidth = metrics.horizontalAdvance(QString::fromStdString(line));
            // Each line is centred within the block, never left of pixel 2.
            target.TextOut(std::max(2.0, at.x() + std::floor((size.width() - lineWidth) / 2.0)), y, line);
            y += lineHeight;
        }
        places.Take(QRect(at, size));
        fallbackY = y;
    };

    char factor[32];
    // Three decimals: 1.0234 shows as 1.023.
    std::snprintf(factor, sizeof factor, "%.3f", state.correctionFactor);
    // One line, not broken however wide: caption, correction name, a multiplication sign and the
    // factor.
    std::vector<std::string> notes = {tr("Korekce:") + " " + tr(state.correctionName) + " \u00d7 " + factor};
    // What the light bands behind the curves are.
    if (!state.powerLow.empty() || !state.torqueLow.empty())
        notes.push_back(tr(std::string(kBandCaption)));
    block(notes, kModelNoteColor);

    if (!state.speedJumpTime.empty()) {
        std::vector<std::string> lines = broken(tr(std::string(kSpeedJumpWarning)));
        std::string where;
        // At most three jumps, and no more than both lists hold.
        const size_t shown = std::min<size_t>(3, std::min(state.speedJumpTime.size(), state.speedJumpRpm.size()));
        for (size_t i = 0; i < shown; ++i) {
            char item[64];
            // Example: 1.234 s at 4520.6 gives "1.23 s / 4521"; items are comma-separated.
            std::snprintf(item, sizeof item, "%s%.2f s / %.0f", i ? ", " : "", double(state.speedJumpTime[i]),
                          double(state.speedJumpRpm[i]));
            where += item;
        }
        // Empty when there is no speed to pair with a time; then only the wrapped warning is
        // drawn.
        if (!where.empty())
            lines.push_back(where);
        block(lines, kFailureReasonColor);
    }
    // Restores the font kept on entry, bold or not.
    target.SetFont(kept);
}

}  // namespace ventrolla
