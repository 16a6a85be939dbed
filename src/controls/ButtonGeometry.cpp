#include "controls/ButtonGeometry.h"

namespace ventrolla {

namespace {

constexpr int kBorder = 4;  // inner area starts 4 pixels in
constexpr int kGap = 4;     // between picture and caption

PixelRect Sized(int left, int top, int width, int height)
{
    return PixelRect{left, top, left + width, top + height};
}

}  // namespace

PixelRect InnerRect(int width, int height)
{
    return PixelRect{kBorder, kBorder, width - kBorder, height - kBorder};
}

PixelRect FocusRect(int width, int height)
{
    return PixelRect{3, 3, width - 3, height - 3};
}

PixelRect CentreIn(const PixelRect& area, int width, int height)
{
    // C++ integer division drops the remainder toward zero, as wanted.
    return Sized(area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2,
                 width, height);
}

ButtonLayout LayoutButton(const ButtonLayoutInput& in)
{
    const PixelRect inner = InnerRect(in.width, in.height);
    const int iw = inner.Width();
    const int ih = inner.Height();
    const int cw = in.captionWidth;
    const int ch = in.captionHeight;
    const int pw = in.pictureWidth;
    const int ph = in.pictureHeight;

    ButtonLayout out;
    out.captionRect = CentreIn(inner, cw, ch);
    out.pictureRect = in.lastPictureRect;

    if (!in.hasPicture)
        return out;
    if (!in.hasCaption) {
        out.pictureRect = CentreIn(inner, pw, ph);
        return out;
    }

    switch (in.position) {
    case kPictureAbove: {
        const PixelRect pic = Sized(kBorder + (iw - pw) / 2, kBorder + (ih - (ch + kGap + ph)) / 2, pw, ph);
        out.pictureRect = pic;
        out.captionRect = Sized(kBorder + (iw - cw) / 2, pic.bottom + kGap, cw, ch);
        break;
    }
    case kPictureLeft: {
        const PixelRect pic = Sized(kBorder + (iw - (cw + kGap + pw)) / 2, kBorder + (ih - ph) / 2, pw, ph);
        out.pictureRect = pic;
        out.captionRect = Sized(pic.right + kGap, kBorder + (ih - ch) / 2, cw, ch);
        break;
    }
    case kPictureRight: {
        const PixelRect cap = Sized(kBorder + (iw - (cw + kGap + pw)) / 2, kBorder + (ih - ch) / 2, cw, ch);
        out.captionRect = cap;
        out.pictureRect = Sized(cap.right + kGap, kBorder + (ih - ph) / 2, pw, ph);
        break;
    }
    case kPictureBelow: {
        const PixelRect cap = Sized(kBorder + (iw - cw) / 2, kBorder + (ih - (ch + kGap + ph)) / 2, cw, ch);
        out.captionRect = cap;
        out.pictureRect = Sized(kBorder + (iw - pw) / 2, cap.bottom + kGap, pw, ph);
        break;
    }
    default:
        // Unknown arrangement: caption stays centred, picture where it was.
        break;
    }
    return out;
}

std::vector<EdgeStroke> BorderStrokes(int w, int h, const BorderState& s)
{
    using C = EdgeColour;
    auto box = [](int x1, int y1, int x2, int y2, C c) { return EdgeStroke{true, x1, y1, x2, y2, c}; };
    auto line = [](int x1, int y1, int x2, int y2, C c) { return EdgeStroke{false, x1, y1, x2, y2, c}; };

    std::vector<EdgeStroke> out;
    auto raisedFrame = [&] {
        out.push_back(box(0, 0, w - 1, h - 1, C::ButtonShadow));
        out.push_back(box(0, 0, w, h, C::Highlight3D));
    };

    if (s.borderEdged) {
        out.push_back(box(0, 0, w - 1, h - 1, C::ButtonShadow));
        out.push_back(box(1, 1, w - 2, h - 2, C::Highlight3D));
        out.push_back(box(0, 0, w, h, C::DarkShadow3D));
        out.push_back(box(0, 0, w - 1, h - 1, C::Highlight3D));
        out.push_back(box(0, 0, w - 2, h - 2, C::ButtonShadow));
        if (s.pressed) {
            out.push_back(box(1, 1, w - 1, h - 1, C::ButtonShadow));
            out.push_back(box(0, 0, w, h, C::DarkShadow3D));
            out.push_back(box(-1, -1, w - 1, h - 1, C::Highlight3D));
            // The inner dark box starts at 1.5 pixels, which lands on pixel 2
            // (whole pixels, halves to the even neighbour).
            out.push_back(box(2, 2, w - 2, h - 2, C::DarkShadow3D));
        } else if (s.hover || s.focus) {
            out.push_back(line(2, 2, w - 4, 2, C::Highlight3D));
            out.push_back(line(2, 2, 2, h - 3, C::Highlight3D));
            out.push_back(box(0, 0, w - 3, h - 3, C::DarkShadow3D));
        }
        return out;
    }

    if (s.pressed) {
        out.push_back(box(1, 1, w - 1, h - 1, C::ButtonShadow));
        out.push_back(box(0, 0, w - 2, h - 2, C::Light3D));
        out.push_back(box(0, 0, w, h, C::DarkShadow3D));
        out.push_back(box(-1, -1, w - 1, h - 1, C::Highlight3D));
    } else if (s.hover || s.raised) {
        raisedFrame();
    }
    // The default frame never covers the pressed look.
    if ((s.isDefault || (s.focus && s.showBorderOnFocus && s.raised)) && !s.pressed) {
        out.push_back(box(0, 0, w - 2, h - 2, C::ButtonShadow));
        out.push_back(box(0, 0, w, h, C::Highlight3D));
        out.push_back(box(-1, -1, w - 1, h - 1, C::DarkShadow3D));
    }
    return out;
}

}  // namespace ventrolla
