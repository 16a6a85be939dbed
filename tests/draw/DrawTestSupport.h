#pragma once
// Shared pieces of the picture tests: the application object, the program's
// fonts, pixel counting, and chart fixtures filled field by field.

#include "draw/Picture.h"
#include "measurement/MeasurementState.h"
#include "measurement/Numeric.h"

#include <QRgb>

#include <string>

namespace ventrolla::test {

inline constexpr QRgb kBlack = Rgb(0, 0, 0);

// A twips or pixel position as the pictures round it (half to even).
inline int Px(double v)
{
    return static_cast<int>(RoundHalfEven(v));
}

// Creates the (offscreen) application object once and loads the fonts.
void EnsureGuiApp();

// Pixels of `color` in the rectangle [x0, x1] × [y0, y1] (inclusive, clipped).
int CountColor(const Picture& p, QRgb color, int x0, int y0, int x1, int y1);
// Pixels that are neither `a` nor `b` in the rectangle.
int CountOther(const Picture& p, QRgb a, QRgb b, int x0, int y0, int x1, int y1);

// Saves the picture as PNG into $VENTROLLA_DRAW_PNG_DIR when that is set (for looking at it).
void SaveForViewing(const Picture& p, const std::string& name);

// A run of 1000 pulses over 10 s (pulse g at g / 100 s, store index 53 + 441 g)
// rising from 2000 to 6000 rev/min, every 7th pulse invalid, scale top 7000; control points and the fitted curve of a
// rising run across the speed chart (508 × 252 pixels); power and torque
// results over 1500..6200 rev/min.
MeasurementState ChartFixture();

}  // namespace ventrolla::test
