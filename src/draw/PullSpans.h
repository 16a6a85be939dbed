#pragma once
// The pulls the physical model found, on the speed chart: each a shaded span
// of its time with its number ("tah 1", translated) at the top; a pull the
// result rests on in green, one left out in grey.

#include "curve/SpeedChartGeometry.h"
#include "draw/Picture.h"

#include <functional>
#include <string>
#include <vector>

namespace ventrolla {

struct PullSpan {
    int index = 0;                  // from 1
    double start = 0.0, end = 0.0;  // seconds of recording time
    bool used = false;
};

// The word before a pull's number, in Czech.
inline constexpr const char* kPullWord = "tah";

// Shades the spans over `pct` (the speed chart, its right edge at the time
// of the last pulse `lastPulseTime`).
void DrawPullSpans(Picture& pct, const std::vector<PullSpan>& spans, double lastPulseTime,
                   const SpeedChartGeometry& chart = {},
                   const std::function<std::string(const std::string&)>& localize = {});

}  // namespace ventrolla
