/*
 * Builds each of the main window's pictures from its area description: a picture of the area's
 * inner pixel size, cleared to the given background, with scale and font set. The two copies use
 * their originals' areas, so each matches its original in size but starts white.
 */
#include "draw/PictureAreas.h"

#include "draw/ProgramFonts.h"

namespace ventrolla {

namespace {

Picture Make(const PictureArea& area, QRgb back, ScaleMode scale, const QFont& font)
{
    Picture p(area.PixelWidth(), area.PixelHeight(), back);
    // Scale and font only set fields, so they change no pixels.
    p.SetScale(scale);
    p.SetFont(font);
    return p;
}

}  // namespace

Picture MakeSpeedChart()
{
    return Make(kSpeedChartArea, kSpeedChartBack, ScaleMode::Pixels, ChartFont());
}

Picture MakeSpeedChartCopy()
{
    return Make(kSpeedChartArea, kWhite, ScaleMode::Pixels, ChartFont());
}

Picture MakePowerChart()
{
    return Make(kPowerChartArea, kWindowFace, ScaleMode::Pixels, ChartFont());
}

Picture MakeLargePowerChart()
{
    return Make(kLargePowerChartArea, kWindowFace, ScaleMode::Pixels, StandardFont());
}

Picture MakePulseView()
{
    return Make(kPulseViewArea, kWindowFace, ScaleMode::Twips, StandardFont());
}

Picture MakePulseGridCopy()
{
    return Make(kPulseViewArea, kWhite, ScaleMode::Twips, StandardFont());
}

Picture MakeSignalView()
{
    return Make(kSignalViewArea, kWindowFace, ScaleMode::Twips, StandardFont());
}

}  // namespace ventrolla
