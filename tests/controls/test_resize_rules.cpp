// Tag markers and the arithmetic of the layout resizer.
#include "controls/ResizeRules.h"

#include <gtest/gtest.h>

#include <string>

namespace ventrolla {
namespace {

struct TagCase {
    std::string tag;
    int flags;
};

class TagFlags : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagFlags, ReadsTheMarkers)
{
    EXPECT_EQ(ParseTagFlags(GetParam().tag), GetParam().flags) << GetParam().tag;
}

INSTANTIATE_TEST_SUITE_P(
    Markers, TagFlags,
    ::testing::Values(TagCase{"", 0}, TagCase{"H", 0}, TagCase{"no markers", 0}, TagCase{"\\H\\V", 15},
                      TagCase{"\\R", 2}, TagCase{"\\L\\R\\T\\B", 15}, TagCase{"\\F", 15}, TagCase{"\\W", 64},
                      TagCase{"\\X\\Y\\W\\D", 16 | 32 | 64 | 128}, TagCase{"\\H\\N", 0}, TagCase{"\\H\\N\\B", 8},
                      TagCase{"\\h\\v", 0},              // lower case is no marker
                      TagCase{"\\r\\B", 8},              //
                      TagCase{"text before \\R", 2},     // markers may follow other text
                      TagCase{"\\\\R", 2},               // a doubled backslash, then a marker
                      TagCase{"\\Q\\T", 4},              // unknown letters are passed over
                      TagCase{"\\", 0}, TagCase{"\\R\\", 2}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return "Case" + std::to_string(info.index); });

constexpr int kLayoutW = 400;
constexpr int kLayoutH = 300;

// A 100 x 50 control at (20, 30) in a 400 x 300 window: 280 from the right
// edge and 220 from the bottom.
const ControlBox kBox{20, 30, 100, 50};

ControlBox Resized(int flags, int w, int h)
{
    const ResizeRecord r = RecordControl(flags, kBox, kLayoutW, kLayoutH);
    return ApplyResizeRecord(r, kBox, w, h, kLayoutW, kLayoutH);
}

TEST(ResizeRecord, RemembersDistancesToTheRightAndBottomEdges)
{
    const ResizeRecord r = RecordControl(15, kBox, kLayoutW, kLayoutH);
    EXPECT_EQ(r.style, 15);
    EXPECT_EQ(r.PoziceL, 20);
    EXPECT_EQ(r.PoziceT, 30);
    EXPECT_EQ(r.PoziceR, 280);
    EXPECT_EQ(r.PoziceB, 220);
    EXPECT_EQ(r.Width, 100);
    EXPECT_EQ(r.Height, 50);
}

TEST(ResizeRecord, StretchKeepsLeftAndTopAndGrowsWithTheWindow)
{
    EXPECT_EQ(Resized(ParseTagFlags("\\H\\V"), 500, 350), (ControlBox{20, 30, 200, 100}));
    EXPECT_EQ(Resized(ParseTagFlags("\\H"), 500, 350), (ControlBox{20, 30, 200, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\V"), 500, 350), (ControlBox{20, 30, 100, 100}));
}

TEST(ResizeRecord, RightAndBottomAnchorsKeepSizeAndDistance)
{
    EXPECT_EQ(Resized(ParseTagFlags("\\R"), 500, 350), (ControlBox{120, 30, 100, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\B"), 500, 350), (ControlBox{20, 80, 100, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\R\\B"), 500, 350), (ControlBox{120, 80, 100, 50}));
}

TEST(ResizeRecord, ScaledValuesFollowTheWindowProportionally)
{
    // \W without \L and \R: twice the window, twice the width; the left stays.
    EXPECT_EQ(Resized(ParseTagFlags("\\W"), 800, 300), (ControlBox{20, 30, 200, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\X\\Y\\W\\D"), 800, 600), (ControlBox{40, 60, 200, 100}));
    // \W with \R: the scaled width, then the right distance.
    EXPECT_EQ(Resized(ParseTagFlags("\\W\\R"), 800, 300), (ControlBox{320, 30, 200, 50}));
    // \X is not used with \L, \W not with \L and \R together.
    EXPECT_EQ(Resized(ParseTagFlags("\\L\\X"), 800, 300), (ControlBox{20, 30, 100, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\H\\W"), 800, 300), (ControlBox{20, 30, 500, 50}));
    // Whole pixels, halves to even: 20 x 410 / 400 = 20.5 -> 20; 100 x 410 / 400 = 102.5 -> 102;
    // 30 x 310 / 300 = 31.
    EXPECT_EQ(Resized(ParseTagFlags("\\X\\W\\Y"), 410, 310), (ControlBox{20, 31, 102, 50}));
    EXPECT_EQ(Resized(ParseTagFlags("\\X"), 430, 300), (ControlBox{22, 30, 100, 50}));  // 21.5 -> 22
}

TEST(ResizeRecord, NegativeResultsBecomeZero)
{
    // A 100-wide control 280 from the right edge, window narrower than the recorded
    // distance: the left would be negative.
    ResizeRecord r = RecordControl(kKeepRight, kBox, kLayoutW, kLayoutH);
    EXPECT_EQ(ApplyResizeRecord(r, kBox, 300, 300, kLayoutW, kLayoutH).left, 0);
    r = RecordControl(kKeepLeft | kKeepRight, kBox, kLayoutW, kLayoutH);
    EXPECT_EQ(ApplyResizeRecord(r, kBox, 250, 300, kLayoutW, kLayoutH).width, 0);
    r = RecordControl(kKeepTop | kKeepBottom, kBox, kLayoutW, kLayoutH);
    EXPECT_EQ(ApplyResizeRecord(r, kBox, 400, 200, kLayoutW, kLayoutH).height, 0);
}

TEST(ResizeRecord, ScalingAgainstAZeroLayoutSizeLeavesTheValue)
{
    const ResizeRecord r = RecordControl(kScaleWidth | kScaleLeft, kBox, 0, 0);
    EXPECT_EQ(ApplyResizeRecord(r, kBox, 100, 100, 0, 0), kBox);
}

TEST(ResizeStepRule, MinimisedThenWidthThenHeight)
{
    EXPECT_EQ(NextResizeStep(true, 10, 10, 400, 300), ResizeStep::Nothing);
    EXPECT_EQ(NextResizeStep(false, 399, 200, 400, 300), ResizeStep::RestoreWidth);
    EXPECT_EQ(NextResizeStep(false, 400, 200, 400, 300), ResizeStep::RestoreHeight);
    EXPECT_EQ(NextResizeStep(false, 400, 300, 400, 300), ResizeStep::Apply);
    EXPECT_EQ(NextResizeStep(false, 900, 301, 400, 300), ResizeStep::Apply);
}

}  // namespace
}  // namespace ventrolla
