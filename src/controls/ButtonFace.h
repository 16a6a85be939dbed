#pragma once
// Paints the flat button's face into an image: background, picture, focus
// rectangle, caption and border, in that order. The widget keeps the image
// and only shows it.

#include "controls/ButtonGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace ventrolla {

// The desktop's 3-D colours the border and the embossed look are drawn in.
struct EdgeColours {
    QColor buttonShadow;
    QColor highlight3D;
    QColor light3D;
    QColor darkShadow3D;

    QColor Of(EdgeColour c) const;
};

struct ButtonFace {
    QSize size;
    int dpiX = 96;  // resolution the caption font is measured and drawn at
    int dpiY = 96;

    QString caption;
    QFont font;
    QColor foreColor;
    QColor backColor;
    EdgeColours edges;

    QImage picture;  // null: no picture
    int pictureWidth = 32;
    int pictureHeight = 32;
    int picturePosition = kPictureLeft;
    PixelRect lastPictureRect;

    bool enabled = true;
    bool pressed = false;
    bool hover = false;
    bool focus = false;
    bool showFocusRect = true;
    bool borderEdged = false;
    bool raised = false;
    bool showBorderOnFocus = true;
    bool isDefault = false;
};

struct PaintedFace {
    QImage image;
    ButtonLayout layout;
};

// Lays out and paints the whole face.
PaintedFace PaintButtonFace(const ButtonFace& face);

// The picture in the desktop's disabled style: its shape (opaque pixels that
// are not light) in the highlight colour one pixel right and down, then in the
// shadow colour in place, on the background colour.
QImage EmbossPicture(const QImage& picture, const QColor& highlight, const QColor& shadow,
                     const QColor& background);

// Inverts every other pixel along the outline of `r` (right and bottom
// exclusive), the dotted focus rectangle.
void DrawFocusRect(QImage& image, const PixelRect& r);

// Draws border strokes pixel by pixel, clipped to the image.
void DrawEdgeStrokes(QImage& image, const std::vector<EdgeStroke>& strokes, const EdgeColours& colours);

}  // namespace ventrolla
