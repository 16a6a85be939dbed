/*
 * Draws the raw signal view as a trace of stored samples, one segment per pixel column, and places
 * the limit bars over it. DrawSignalPanel takes its start from the caller or from the pulse under
 * the cursor line. It returns the start it used so later calls can keep it. PlaceLimitBars turns
 * the settings' level texts into vertical positions in twips.
 */
#include "draw/SignalView.h"

#include "analysis/ColumnMap.h"
#include "measurement/Numeric.h"

#include <algorithm>

namespace ventrolla {

namespace {

// The view shows the pulse it was placed at in pixel column 24.
constexpr double kSamplesBeforePulse = 80.0;
// Pixel column i shows store index start + i + kFirstSampleOffset.
constexpr double kFirstSampleOffset = 56.0;
// The view's sunken border, on each side.
constexpr double kBorderTwips = 30.0;

}  // namespace

std::optional<double> DrawSignalPanel(Picture& picture3, const MeasurementState& state, double start,
                                      bool invert, double cursorOffsetTwips)
{
    picture3.SetBackColor(Rgb(255, 255, 255));

    // The result is empty when start was 0 and no pulse lies under the cursor; the trace is then
    // drawn from start 0.
    std::optional<double> used = start;
    if (start == 0.0) {
        used.reset();
        const int pulse = PulseAtColumn(state, cursorOffsetTwips);
        if (pulse >= 0 && static_cast<size_t>(pulse) < state.pulsePos.size()) {
            // For a pulse at sample 1000, start is 920, and column 24 shows index 920 + 24 + 56 =
            // 1000.
            start = state.pulsePos[static_cast<size_t>(pulse)] - kSamplesBeforePulse;
            used = start;
        }
    }

    const ScaleMode scale = picture3.Scale();
    picture3.SetScale(ScaleMode::Twips);
    // A displayed value v lies k·v twips below the top, which splits the height into 256 levels.
    const double k = picture3.ScaleHeight() / 256.0;
    const auto& store = state.sampleStore;
    const double size = static_cast<double>(store.size());
    const int columns = picture3.PixelWidth();
    for (int i = 1; i <= columns; ++i) {
        // Rounds half to even: start 920.5 at column 1 gives 977.5, which becomes 978.
        const double a = RoundHalfEven(start + i + kFirstSampleOffset);
        const double b = RoundHalfEven(start + i + kFirstSampleOffset + 1.0);
        // Both ends of the segment must lie inside the store, so columns before the first sample
        // or past the last stay blank.
        if (!(a >= 0.0 && a < size && b >= 0.0 && b < size))
            continue;
        const int va = DisplayValue(store[static_cast<size_t>(a)], invert);
        const int vb = DisplayValue(store[static_cast<size_t>(b)], invert);
        picture3.Line(Picture::kTwipsPerPixel * i, k * va, Picture::kTwipsPerPixel * (i + 1), k * vb, kSignalTraceColor);
    }
    picture3.SetScale(scale);
    return used;
}

LimitBarPlacement PlaceLimitBars(const SignalSettings& settings, double picture3Top, double drawingHeightTwips)
{
    const double k = drawingHeightTwips / 256.0;
    // Upper bars measure down from 255 in TTL mode and from 128 otherwise. The second pair,
    // mirrored below 128, is visible only outside TTL.
    const double base = settings.ttl ? 255.0 : 128.0;
    const double peak = NumberAtStart(settings.peakText);
    const double rest = NumberAtStart(settings.restText);
    const double samples = NumberAtStart(settings.samplesText);

    // A line is 1 pixel high; it stays within the view's area, border included.
    const double lowest = picture3Top;
    // The top may range from the view's top edge to the last pixel row of its bottom border.
    const double highest = picture3Top + drawingHeightTwips + 2.0 * kBorderTwips - Picture::kTwipsPerPixel;
    const auto place = [&](double level, double& top, bool& visible) {
        const double t = picture3Top + k * level + kBorderTwips;
        // A bar outside the area is hidden and its top is clamped, and a bar already hidden stays
        // hidden.
        visible = visible && t >= lowest && t <= highest;
        top = std::clamp(t, lowest, highest);
        // std::clamp passes NaN through unchanged, so its top is set to the view's top. Its
        // visibility is already false because every comparison with NaN fails.
        if (!(t == t))  // not a number
            top = lowest;
    };

    LimitBarPlacement bars;
    bars.hilimit2Visible = !settings.ttl;
    bars.lolimit2Visible = !settings.ttl;
    place(base - peak, bars.hilimitTop, bars.hilimitVisible);
    place(base - rest, bars.lolimitTop, bars.lolimitVisible);
    place(128.0 + peak, bars.hilimit2Top, bars.hilimit2Visible);
    place(128.0 + rest, bars.lolimit2Top, bars.lolimit2Visible);
    // The sample count becomes a width at one pixel per sample, limited to the view's width; a
    // negative count gives 0.
    bars.podobuWidth = std::clamp(samples * Picture::kTwipsPerPixel, 0.0, static_cast<double>(kSignalViewArea.widthTwips));
    return bars;
}

}  // namespace ventrolla
