#pragma once
// The picture areas of the main window: their sizes, background colours,
// fonts and scales, and the hidden pictures that keep chart backgrounds.
//
// Sizes are the areas' outer sizes in twips as the window lays them out. An
// area with a sunken 2-pixel border draws inside it, so its picture is 4
// pixels narrower and lower than the area.

#include "draw/Picture.h"

namespace ventrolla {

struct PictureArea {
    int widthTwips;   // outer size, as placed on the window
    int heightTwips;
    int borderPixels; // on each side
    constexpr int PixelWidth() const { return widthTwips / 15 - 2 * borderPixels; }
    constexpr int PixelHeight() const { return heightTwips / 15 - 2 * borderPixels; }
};

inline constexpr PictureArea kSpeedChartArea{7620, 3780, 0};        // pct: 508 × 252
inline constexpr PictureArea kPowerChartArea{4125, 3720, 2};        // pct2: 271 × 244
inline constexpr PictureArea kLargePowerChartArea{13155, 8400, 2};  // pct22: 873 × 556
inline constexpr PictureArea kPulseViewArea{3435, 2730, 2};         // pct4: 225 × 178
inline constexpr PictureArea kSignalViewArea{4350, 2715, 2};        // Picture3: 286 × 177

// The default face colour of windows and picture areas.
inline constexpr QRgb kWindowFace = Rgb(240, 240, 240);
inline constexpr QRgb kWhite = Rgb(255, 255, 255);
// The speed chart's designed background.
inline constexpr QRgb kSpeedChartBack = Rgb(0xE0, 0xE0, 0xE0);

// Each returns a fresh picture as the main window creates it.
Picture MakeSpeedChart();       // pct: light grey, pixel scale, chart font
Picture MakeSpeedChartCopy();   // pcttmp: the saved speed-chart background, same size as pct
Picture MakePowerChart();       // pct2: window face, pixel scale, chart font
Picture MakeLargePowerChart();  // pct22: window face, pixel scale, standard font
Picture MakePulseView();        // pct4: window face, twips scale, standard font
Picture MakePulseGridCopy();    // pcttmp2: white, the saved pulse-view grid, same size as pct4
Picture MakeSignalView();       // Picture3: window face, twips scale

}  // namespace ventrolla
