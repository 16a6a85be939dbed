#include "controls/ButtonFace.h"

#include "controls/ButtonCaption.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ventrolla {

namespace {

constexpr double kInchesPerMetre = 39.37007874015748;

QImage Surface(QSize size, int dpiX, int dpiY)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX * kInchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY * kInchesPerMetre)));
    return image;
}

QRect ToQRect(const PixelRect& r)
{
    return QRect(QPoint(r.left, r.top), QSize(r.Width(), r.Height()));
}

void SetPixelClipped(QImage& image, int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, colour);
}

// The picture at its own size on the background colour, embossed when the
// button is disabled.
QImage PictureSurface(const ButtonFace& face)
{
    const QImage source = face.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!face.enabled)
        return EmbossPicture(source, face.edges.highlight3D, face.edges.buttonShadow, face.backColor);
    QImage pict(source.size(), QImage::Format_ARGB32_Premultiplied);
    pict.fill(face.backColor);
    QPainter p(&pict);
    p.drawImage(0, 0, source);
    return pict;
}

}  // namespace

QColor EdgeColours::Of(EdgeColour c) const
{
    switch (c) {
    case EdgeColour::ButtonShadow: return buttonShadow;
    case EdgeColour::Highlight3D: return highlight3D;
    case EdgeColour::Light3D: return light3D;
    case EdgeColour::DarkShadow3D: return darkShadow3D;
    }
    return buttonShadow;
}

QImage EmbossPicture(const QImage& picture, const QColor& highlight, const QColor& shadow,
                     const QColor& background)
{
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    auto inShape = [&](int x, int y) {
        const QRgb px = src.pixel(x, y);
        return qAlpha(px) >= 128 && qGray(px) < 192;
    };
    const QRgb hi = highlight.rgba();
    const QRgb sh = shadow.rgba();
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (inShape(x, y))
                SetPixelClipped(out, x + 1, y + 1, hi);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (inShape(x, y))
                out.setPixel(x, y, sh);
    return out;
}

void DrawFocusRect(QImage& image, const PixelRect& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    auto invert = [&](int x, int y) {
        if ((x + y) % 2 != 0 || x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return;
        const QRgb px = image.pixel(x, y);
        image.setPixel(x, y, qRgba(255 - qRed(px), 255 - qGreen(px), 255 - qBlue(px), qAlpha(px)));
    };
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    for (int x = r.left; x <= right; ++x) {
        invert(x, r.top);
        if (bottom != r.top)
            invert(x, bottom);
    }
    for (int y = r.top + 1; y < bottom; ++y) {
        invert(r.left, y);
        if (right != r.left)
            invert(right, y);
    }
}

void DrawEdgeStrokes(QImage& image, const std::vector<EdgeStroke>& strokes, const EdgeColours& colours)
{
    for (const EdgeStroke& s : strokes) {
        const QRgb c = colours.Of(s.colour).rgba();
        if (s.box) {
            const int x1 = std::min(s.x1, s.x2), x2 = std::max(s.x1, s.x2);
            const int y1 = std::min(s.y1, s.y2), y2 = std::max(s.y1, s.y2);
            for (int x = x1; x <= x2; ++x) {
                SetPixelClipped(image, x, y1, c);
                SetPixelClipped(image, x, y2, c);
            }
            for (int y = y1; y <= y2; ++y) {
                SetPixelClipped(image, x1, y, c);
                SetPixelClipped(image, x2, y, c);
            }
        } else if (s.y1 == s.y2) {
            const int step = s.x2 >= s.x1 ? 1 : -1;
            for (int x = s.x1; x != s.x2; x += step)
                SetPixelClipped(image, x, s.y1, c);
        } else if (s.x1 == s.x2) {
            const int step = s.y2 >= s.y1 ? 1 : -1;
            for (int y = s.y1; y != s.y2; y += step)
                SetPixelClipped(image, s.x1, y, c);
        }
    }
}

PaintedFace PaintButtonFace(const ButtonFace& face)
{
    PaintedFace out;
    out.image = Surface(face.size, face.dpiX, face.dpiY);
    QImage& image = out.image;
    image.fill(face.backColor);

    const int w = face.size.width();
    const int h = face.size.height();

    // Layout: the caption measured inside the inner area.
    const PixelRect inner = InnerRect(w, h);
    const QSize measured = MeasureCaption(face.caption, face.font, &image, inner.Width());
    ButtonLayoutInput in;
    in.width = w;
    in.height = h;
    in.captionWidth = measured.width();
    in.captionHeight = measured.height();
    in.hasCaption = !face.caption.isEmpty();
    in.hasPicture = !face.picture.isNull();
    in.pictureWidth = face.pictureWidth;
    in.pictureHeight = face.pictureHeight;
    in.position = face.picturePosition;
    in.lastPictureRect = face.lastPictureRect;
    out.layout = LayoutButton(in);

    const int shift = face.pressed ? 1 : 0;
    {
        QPainter p(&image);
        if (in.hasPicture) {
            const QImage pict = PictureSurface(face);
            p.drawImage(ToQRect(out.layout.pictureRect).translated(shift, shift), pict);
        }
    }

    if (face.focus && face.showFocusRect)
        DrawFocusRect(image, FocusRect(w, h));

    if (in.hasCaption) {
        QPainter p(&image);
        const QRect cap = ToQRect(out.layout.captionRect);
        if (face.enabled) {
            DrawCaption(p, cap.translated(shift, shift), face.caption, face.font, face.foreColor);
        } else {
            // Embossed: highlight one pixel right and down (bottom kept), then shadow.
            const QRect lit(QPoint(cap.left() + 1, cap.top() + 1), QPoint(cap.right() + 1, cap.bottom()));
            DrawCaption(p, lit, face.caption, face.font, face.edges.highlight3D);
            DrawCaption(p, cap, face.caption, face.font, face.edges.buttonShadow);
        }
    }

    BorderState border;
    border.borderEdged = face.borderEdged;
    border.raised = face.raised;
    border.pressed = face.pressed;
    border.hover = face.hover;
    border.focus = face.focus;
    border.showBorderOnFocus = face.showBorderOnFocus;
    border.isDefault = face.isDefault;
    DrawEdgeStrokes(image, BorderStrokes(w, h, border), face.edges);
    return out;
}

}  // namespace ventrolla
