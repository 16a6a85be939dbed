#pragma once
// Geometry of the flat button: where its caption and picture go, and which
// outline boxes its border is made of. Plain integer arithmetic in pixels, so
// the rules can be checked without a window.

#include <vector>

namespace ventrolla {

// A rectangle in whole pixels; right and bottom lie one past the last pixel.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// The area inside the border: (4, 4, w - 4, h - 4).
PixelRect InnerRect(int width, int height);

// Where the dotted focus rectangle goes: (3, 3, w - 3, h - 3).
PixelRect FocusRect(int width, int height);

// A width x height rectangle centred in `area`; halves drop toward zero.
PixelRect CentreIn(const PixelRect& area, int width, int height);

// Picture positions (the `PicturePosition` property).
enum PicturePosition : int {
    kPictureAbove = 0,
    kPictureLeft = 1,
    kPictureRight = 2,
    kPictureBelow = 3,
};

struct ButtonLayoutInput {
    int width = 0;            // button width in pixels
    int height = 0;           // button height in pixels
    int captionWidth = 0;     // caption measured word-wrapped inside the inner area
    int captionHeight = 0;
    bool hasCaption = false;  // the caption is not empty
    bool hasPicture = false;
    int pictureWidth = 32;    // size the picture is drawn in
    int pictureHeight = 32;
    int position = kPictureLeft;
    PixelRect lastPictureRect;  // kept for a position value outside 0..3
};

struct ButtonLayout {
    PixelRect captionRect;
    PixelRect pictureRect;
};

// Places caption and picture inside the inner area, 4 pixels apart.
ButtonLayout LayoutButton(const ButtonLayoutInput& in);

// Colours the border is drawn in; the widget maps them onto the desktop palette.
enum class EdgeColour {
    ButtonShadow,
    Highlight3D,
    Light3D,
    DarkShadow3D,
};

// One piece of the border. A box is the outline between two corner points,
// both corners included; a line runs from its first point up to, but not
// including, its second.
struct EdgeStroke {
    bool box = true;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EdgeColour colour = EdgeColour::ButtonShadow;
    bool operator==(const EdgeStroke&) const = default;
};

struct BorderState {
    bool borderEdged = false;
    bool raised = false;
    bool pressed = false;
    bool hover = false;
    bool focus = false;
    bool showBorderOnFocus = true;
    bool isDefault = false;  // the window's default button
};

// The strokes of the border for the given state, in drawing order.
std::vector<EdgeStroke> BorderStrokes(int width, int height, const BorderState& s);

}  // namespace ventrolla
