// Layout of caption and picture, and the border strokes, of the flat button.
#include "controls/ButtonGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace ventrolla {
namespace {

TEST(ButtonGeometry, InnerAndFocusRectanglesFollowTheSize)
{
    EXPECT_EQ(InnerRect(100, 40), (PixelRect{4, 4, 96, 36}));
    EXPECT_EQ(FocusRect(100, 40), (PixelRect{3, 3, 97, 37}));
}

// A 100 x 40 button (inner area 92 x 32), a 40 x 13 caption and a 32 x 32
// picture. Odd remainders show that halves drop toward zero: -17 / 2 is -8.
struct PositionCase {
    int position;
    PixelRect picture;
    PixelRect caption;
};

class LayoutByPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LayoutByPosition, PlacesPictureAndCaptionFourPixelsApart)
{
    const PositionCase& c = GetParam();
    ButtonLayoutInput in;
    in.width = 100;
    in.height = 40;
    in.captionWidth = 40;
    in.captionHeight = 13;
    in.hasCaption = true;
    in.hasPicture = true;
    in.pictureWidth = 32;
    in.pictureHeight = 32;
    in.position = c.position;
    const ButtonLayout out = LayoutButton(in);
    EXPECT_EQ(out.pictureRect, c.picture);
    EXPECT_EQ(out.captionRect, c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    FourPositions, LayoutByPosition,
    ::testing::Values(
        // above: block of 13 + 4 + 32 = 49 in 32 starts at 4 + (-17 / 2) = -4
        PositionCase{kPictureAbove, {34, -4, 66, 28}, {30, 32, 70, 45}},
        // left: block of 40 + 4 + 32 = 76 in 92 starts at 4 + 8 = 12
        PositionCase{kPictureLeft, {12, 4, 44, 36}, {48, 13, 88, 26}},
        PositionCase{kPictureRight, {56, 4, 88, 36}, {12, 13, 52, 26}},
        PositionCase{kPictureBelow, {34, 13, 66, 45}, {30, -4, 70, 9}}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return "Position" + std::to_string(info.index); });

TEST(ButtonGeometry, WithoutPictureOrCaptionTheOtherIsCentred)
{
    ButtonLayoutInput in;
    in.width = 101;  // inner 93 x 33
    in.height = 41;
    in.captionWidth = 40;
    in.captionHeight = 14;
    in.pictureWidth = 16;
    in.pictureHeight = 16;
    in.lastPictureRect = {1, 2, 3, 4};

    in.hasCaption = true;
    ButtonLayout out = LayoutButton(in);
    EXPECT_EQ(out.captionRect, (PixelRect{30, 13, 70, 27}));
    EXPECT_EQ(out.pictureRect, in.lastPictureRect) << "no picture: its rectangle is left alone";

    in.hasCaption = false;
    in.hasPicture = true;
    out = LayoutButton(in);
    EXPECT_EQ(out.pictureRect, (PixelRect{42, 12, 58, 28}));
}

TEST(ButtonGeometry, UnknownPositionCentresCaptionAndKeepsPicture)
{
    ButtonLayoutInput in;
    in.width = 100;
    in.height = 40;
    in.captionWidth = 40;
    in.captionHeight = 13;
    in.hasCaption = true;
    in.hasPicture = true;
    in.position = 7;
    in.lastPictureRect = {12, 4, 44, 36};
    const ButtonLayout out = LayoutButton(in);
    EXPECT_EQ(out.captionRect, (PixelRect{30, 13, 70, 26}));
    EXPECT_EQ(out.pictureRect, in.lastPictureRect);
}

using C = EdgeColour;
EdgeStroke Box(int x1, int y1, int x2, int y2, C c) { return EdgeStroke{true, x1, y1, x2, y2, c}; }

TEST(ButtonBorder, PlainButtonIsFlatUntilHoveredOrRaised)
{
    const int w = 80, h = 30;
    BorderState s;
    EXPECT_TRUE(BorderStrokes(w, h, s).empty());
    s.focus = true;  // focus alone draws no frame on a flat button
    EXPECT_TRUE(BorderStrokes(w, h, s).empty());

    const std::vector<EdgeStroke> raisedFrame{Box(0, 0, 79, 29, C::ButtonShadow), Box(0, 0, 80, 30, C::Highlight3D)};
    s = BorderState{};
    s.hover = true;
    EXPECT_EQ(BorderStrokes(w, h, s), raisedFrame);
    s = BorderState{};
    s.raised = true;
    EXPECT_EQ(BorderStrokes(w, h, s), raisedFrame);
}

TEST(ButtonBorder, PressedPlainButtonIsSunken)
{
    BorderState s;
    s.pressed = true;
    s.hover = true;
    s.raised = true;
    const std::vector<EdgeStroke> sunken{Box(1, 1, 79, 29, C::ButtonShadow), Box(0, 0, 78, 28, C::Light3D),
                                         Box(0, 0, 80, 30, C::DarkShadow3D), Box(-1, -1, 79, 29, C::Highlight3D)};
    EXPECT_EQ(BorderStrokes(80, 30, s), sunken);
    s.focus = true;  // no focus or default frame over a pressed button
    EXPECT_EQ(BorderStrokes(80, 30, s), sunken);
    s.isDefault = true;
    EXPECT_EQ(BorderStrokes(80, 30, s), sunken);
}

TEST(ButtonBorder, FocusFrameNeedsRaisedAndShowBorderOnFocus)
{
    const std::vector<EdgeStroke> focusFrame{Box(0, 0, 78, 28, C::ButtonShadow), Box(0, 0, 80, 30, C::Highlight3D),
                                             Box(-1, -1, 79, 29, C::DarkShadow3D)};
    BorderState s;
    s.focus = true;
    s.raised = true;
    std::vector<EdgeStroke> strokes = BorderStrokes(80, 30, s);
    ASSERT_EQ(strokes.size(), 5u);
    EXPECT_EQ(std::vector<EdgeStroke>(strokes.begin() + 2, strokes.end()), focusFrame);

    s.showBorderOnFocus = false;
    EXPECT_EQ(BorderStrokes(80, 30, s).size(), 2u);

    // The default button shows the frame without focus or Raised.
    BorderState d;
    d.isDefault = true;
    EXPECT_EQ(BorderStrokes(80, 30, d), focusFrame);
}

TEST(ButtonBorder, EdgedButtonLooksTheSameWithOrWithoutRaised)
{
    for (int bits = 0; bits < 8; ++bits) {
        BorderState s;
        s.borderEdged = true;
        s.pressed = bits & 1;
        s.hover = bits & 2;
        s.focus = bits & 4;
        s.isDefault = false;
        const auto plain = BorderStrokes(60, 24, s);
        s.raised = true;
        EXPECT_EQ(BorderStrokes(60, 24, s), plain) << "state bits " << bits;
    }
}

TEST(ButtonBorder, EdgedButtonStatesAddTheirStrokes)
{
    BorderState s;
    s.borderEdged = true;
    EXPECT_EQ(BorderStrokes(60, 24, s).size(), 5u);

    s.hover = true;
    auto hover = BorderStrokes(60, 24, s);
    ASSERT_EQ(hover.size(), 8u);
    EXPECT_EQ(hover[5], (EdgeStroke{false, 2, 2, 56, 2, C::Highlight3D}));
    EXPECT_EQ(hover[6], (EdgeStroke{false, 2, 2, 2, 21, C::Highlight3D}));
    EXPECT_EQ(hover[7], Box(0, 0, 57, 21, C::DarkShadow3D));

    s.pressed = true;  // pressed replaces the hover strokes
    auto pressed = BorderStrokes(60, 24, s);
    ASSERT_EQ(pressed.size(), 9u);
    EXPECT_EQ(pressed[8], Box(2, 2, 58, 22, C::DarkShadow3D));
}

}  // namespace
}  // namespace ventrolla
