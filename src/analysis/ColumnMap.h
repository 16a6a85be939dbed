#pragma once
// The speed chart's background after an analysis: the seconds grid, the
// per-column speed spread, and the column map `columnPulse` that tells which
// pulse was drawn first in each 2-pixel (30-twip) column of the chart.
//
// The engine only computes what is to be drawn; the chart renderer draws it.

#include "measurement/MeasurementState.h"

#include <vector>

namespace ventrolla {

// One vertical line of the speed spread in column x (twips): a pink line from
// the bottom (y = H) up to `pinkY`, the highest speed, then a light-green line
// from the bottom up to `greenY`, the lowest speed, drawn over it. Heights are
// in twips from the chart's top (a larger height is a lower speed).
struct SpreadLine {
    double x = 0.0;
    double pinkY = 0.0;   // RGB 255,192,192, drawn first
    double greenY = 0.0;  // RGB 192,255,192, drawn second
};

struct SpeedChartBackground {
    std::vector<double> secondLines;   // x in twips of the dotted line at each whole second
    std::vector<SpreadLine> spread;    // in drawing order
};

// Rebuilds `columnPulse`, sets `fittedLast` to 0 and returns the background of
// a chart `width` × `height` twips. T, the time of the last pulse, spans the
// chart's width.
SpeedChartBackground BuildSpeedChartBackground(MeasurementState& state, double width, double height);

// The pulse at a line `offsetTwips` from the chart's left edge: the entry of
// `columnPulse` for its 2-pixel column (0 where no pulse starts a column), or
// -1 when the lookup fails (no analysis yet, or beyond the mapped columns).
int PulseAtColumn(const MeasurementState& state, double offsetTwips);

}  // namespace ventrolla
