#pragma once
// The one drawing surface of the program: a persistent off-screen image that
// keeps its picture between drawings, with the old-style coordinate scale.
//
// Coordinates of points, lines, boxes and circles are in the current scale:
// pixels, or twips (15 twips to a pixel; a twips coordinate is divided by 15
// and rounded to the nearest pixel, halves to even). Text-out always takes
// pixel positions, whatever the scale, like the system's text-out call.
//
// Lines are one pixel wide and not antialiased; both end points are drawn.
// Dotted lines set every other pixel and leave the gaps untouched. Filled and
// outlined boxes cover the pixels from the smaller corner up to, but not
// including, the larger one (so a box 30 twips wide is 2 pixels wide).

#include "measurement/Message.h"

#include <QFont>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <string>
#include <string_view>

namespace ventrolla {

// An opaque RGB colour.
constexpr QRgb Rgb(int r, int g, int b)
{
    return 0xff000000u | (static_cast<QRgb>(r & 0xff) << 16) | (static_cast<QRgb>(g & 0xff) << 8) |
           static_cast<QRgb>(b & 0xff);
}

enum class ScaleMode { Pixels, Twips };
enum class LineStyle { Solid, Dotted };

class Picture {
public:
    static constexpr double kTwipsPerPixel = 15.0;

    Picture() = default;
    // A picture of the given size in pixels, cleared to `backColor`.
    Picture(int widthPixels, int heightPixels, QRgb backColor = Rgb(255, 255, 255));

    int PixelWidth() const { return image_.width(); }
    int PixelHeight() const { return image_.height(); }
    // The size in the current scale (the old ScaleWidth / ScaleHeight).
    double ScaleWidth() const { return image_.width() * UnitsPerPixel(); }
    double ScaleHeight() const { return image_.height() * UnitsPerPixel(); }

    ScaleMode Scale() const { return scale_; }
    void SetScale(ScaleMode scale) { scale_ = scale; }
    LineStyle Style() const { return style_; }
    void SetLineStyle(LineStyle style) { style_ = style; }
    QRgb ForeColor() const { return fore_; }
    void SetForeColor(QRgb color) { fore_ = color; }
    QRgb BackColor() const { return back_; }
    // Sets the background colour and clears the picture to it.
    void SetBackColor(QRgb color);
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    void SetFontBold(bool bold) { font_.setBold(bold); }

    // Clears to the background colour; the drawing position returns to (0, 0).
    void Clear();

    // The drawing position, in the current scale.
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void MoveTo(double x, double y);

    // Sets one pixel (in the fore colour when none is given); moves the drawing position there.
    void SetPixel(double x, double y);
    void SetPixel(double x, double y, QRgb color);
    // A line in the current line style; the drawing position moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, QRgb color);
    // A line from the drawing position.
    void LineTo(double x, double y, QRgb color);
    // A box between two corners, outlined or filled, always solid.
    void Box(double x1, double y1, double x2, double y2, QRgb color, bool filled);
    // Mixes `color` into every pixel of the box between two corners, `alpha`
    // of 255 parts colour: a shading that leaves what lies under it visible.
    void Shade(double x1, double y1, double x2, double y2, QRgb color, int alpha);
    // A circle outline of the given radius around (x, y); the drawing position moves to its centre.
    void Circle(double x, double y, double radius, QRgb color);

    // Text in the picture's font and fore colour, its top-left corner at the
    // pixel (x, y), without a background box. The position is rounded to whole
    // pixels (halves to even); text at a position that is not a number is left
    // out. `text` is UTF-8.
    void TextOut(double x, double y, std::string_view text);
    // Text at the drawing position; the drawing position then moves to the
    // start of the next line (x = 0, y below the text).
    void Print(std::string_view text);

    // Block copy: `source`'s pixels from (sx, sy), w × h, onto this picture at
    // (dx, dy). Parts outside either picture are left out.
    void Copy(const Picture& source, int dx, int dy, int w, int h, int sx, int sy);
    // Copies all of `source` onto this picture at its top-left corner.
    void CopyAll(const Picture& source);
    // Bitwise AND of every pixel with `source`'s pixel at the same place
    // (white leaves a pixel as it is), over the area both pictures cover.
    void AndCombine(const Picture& source);

    // Saves the picture as a 24-bit Windows bitmap through a temporary file
    // that is renamed over `path`. On failure returns false and a message naming the file.
    bool SaveBitmap(const std::string& path, Message& error) const;

    QRgb PixelAt(int x, int y) const;
    const QImage& Image() const { return image_; }
    // Grows by one with every change of the picture, so a view knows when to repaint.
    uint64_t Revision() const { return revision_; }

private:
    double UnitsPerPixel() const { return scale_ == ScaleMode::Twips ? kTwipsPerPixel : 1.0; }
    // A coordinate of the current scale as a pixel position (rounded, halves to even).
    double ToPixel(double v) const;
    void PixelLine(double x1, double y1, double x2, double y2, QRgb color, bool dotted);
    void FillPixels(long long x1, long long y1, long long x2, long long y2, QRgb color);
    void Plot(long long x, long long y, QRgb color);

    QImage image_;
    ScaleMode scale_ = ScaleMode::Pixels;
    LineStyle style_ = LineStyle::Solid;
    QRgb fore_ = Rgb(0, 0, 0);
    QRgb back_ = Rgb(255, 255, 255);
    QFont font_;
    double currentX_ = 0.0;
    double currentY_ = 0.0;
    uint64_t revision_ = 0;
};

}  // namespace ventrolla
