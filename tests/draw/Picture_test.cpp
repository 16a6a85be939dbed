// The drawing surface: scale, lines, boxes, circles, text, copies, AND, bitmap files.

#include "DrawTestSupport.h"

#include "draw/BitmapFile.h"
#include "draw/Picture.h"
#include "draw/PictureAreas.h"
#include "support/Fixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ventrolla {
namespace {

using test::kBlack;

constexpr QRgb kRed = Rgb(255, 0, 0);

TEST(PictureScale, TwipsAreDividedByFifteenAndRoundedHalfToEven)
{
    struct Case {
        double twips;
        int row;
    };
    // 3307.5 twips = 220.5 pixels (to 220, even); 3322.5 = 221.5 (to 222); 22 = 1.47 (to 1).
    const Case cases[] = {{0, 0}, {15, 1}, {22, 1}, {23, 2}, {3307.5, 220}, {3322.5, 222}, {3765, 251}};
    for (const Case& c : cases) {
        Picture p(508, 252);
        p.SetScale(ScaleMode::Twips);
        EXPECT_DOUBLE_EQ(p.ScaleWidth(), 7620.0);
        EXPECT_DOUBLE_EQ(p.ScaleHeight(), 3780.0);
        p.Line(0, c.twips, p.ScaleWidth(), c.twips, kBlack);
        EXPECT_EQ(test::CountColor(p, kBlack, 0, c.row, 507, c.row), 508) << c.twips;
        EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 507, 251), 508) << c.twips;
    }
    Picture p(10, 10);
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 10.0);
    p.SetPixel(3.5, 4.5, kRed);  // pixel scale, halves to even: (4, 4)
    EXPECT_EQ(p.PixelAt(4, 4), kRed);
}

TEST(PictureLine, SolidLinesCoverBothEndsAndDottedLinesEveryOtherPixel)
{
    Picture p(40, 40);
    p.Line(2, 3, 12, 3, kBlack);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 39, 39), 11);
    EXPECT_EQ(p.PixelAt(2, 3), kBlack);
    EXPECT_EQ(p.PixelAt(12, 3), kBlack);

    // A diagonal has one pixel per step, no gaps and no antialiasing.
    p.Line(0, 10, 20, 30, kRed);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(p.PixelAt(i, 10 + i), kRed) << i;
    EXPECT_EQ(test::CountOther(p, kWhite, kBlack, 0, 0, 39, 39), 21);

    Picture d(40, 40);
    d.SetLineStyle(LineStyle::Dotted);
    d.Line(0, 5, 39, 5, kBlack);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(d.PixelAt(x, 5), x % 2 == 0 ? kBlack : kWhite) << x;
    // The gaps keep what was there.
    d.Line(0, 5, 39, 5, kRed);
    EXPECT_EQ(d.PixelAt(1, 5), kWhite);
    EXPECT_EQ(d.PixelAt(2, 5), kRed);
}

TEST(PictureLine, FarAwayAndInvalidCoordinatesAreClippedOrSkipped)
{
    Picture p(50, 20);
    p.Line(-1e12, 7, 1e12, 7, kBlack);  // clipped, not walked
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 7, 49, 7), 50);
    p.SetLineStyle(LineStyle::Dotted);
    p.Line(-1e9, 9, 1e9, 9, kBlack);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 9, 49, 9), 25);
    p.SetLineStyle(LineStyle::Solid);
    p.Line(25, 1e300, 25, 1e300, kRed);  // entirely outside
    p.Line(std::nan(""), 0, 10, 10, kRed);
    p.Line(0, 0, 1.0 / 0.0, 10, kRed);
    p.Box(0, 0, std::nan(""), 5, kRed, true);
    p.Circle(1e200, 3, 2, kRed);
    p.SetPixel(-3, 4, kRed);
    EXPECT_EQ(test::CountColor(p, kRed, 0, 0, 49, 19), 0);
    // A line from far outside into the picture ends where it should.
    p.Line(10, -1e7, 10, 12, kRed);
    EXPECT_EQ(test::CountColor(p, kRed, 10, 0, 10, 19), 13);
}

TEST(PictureBox, CoversFromTheSmallerCornerUpToTheLargerOne)
{
    Picture p(30, 30);
    p.SetScale(ScaleMode::Twips);
    // 30 twips wide: 2 pixels; the corners may come in either order.
    p.Box(75 + 30, 20 * 15, 75, 5 * 15, kRed, true);
    EXPECT_EQ(test::CountColor(p, kRed, 0, 0, 29, 29), 2 * 15);
    EXPECT_EQ(test::CountColor(p, kRed, 5, 5, 6, 19), 30);
    // A corner far below the picture is fine.
    p.Box(0, 3780, 30, 25 * 15, kBlack, true);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 25, 1, 29), 10);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 29, 29), 10);

    Picture o(20, 20);
    o.Box(2, 2, 10, 8, kBlack, false);  // outline of pixels 2..9 × 2..7
    EXPECT_EQ(test::CountColor(o, kBlack, 0, 0, 19, 19), 2 * 8 + 2 * 4);
    EXPECT_EQ(o.PixelAt(5, 5), kWhite);
    EXPECT_EQ(o.PixelAt(9, 7), kBlack);
    EXPECT_EQ(o.PixelAt(10, 8), kWhite);
}

TEST(PictureCircle, RadiusTwoIsARingAroundAnUntouchedCentre)
{
    Picture p(20, 20);
    p.Circle(10, 10, 2, kRed);
    EXPECT_EQ(p.PixelAt(10, 10), kWhite);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{12, 10}, {8, 10}, {10, 12}, {10, 8}})
        EXPECT_EQ(p.PixelAt(x, y), kRed) << x << "," << y;
    EXPECT_EQ(test::CountColor(p, kRed, 0, 0, 19, 19), test::CountColor(p, kRed, 8, 8, 12, 12));
    EXPECT_GE(test::CountColor(p, kRed, 8, 8, 12, 12), 12);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 10.0);  // the drawing position is the centre
}

TEST(PictureText, TextHasNoBackgroundAndStartsAtItsTopLeftPixel)
{
    test::EnsureGuiApp();
    Picture p(120, 40, Rgb(200, 220, 240));
    p.SetFont(QFont("Tahoma"));
    p.SetForeColor(kRed);
    p.TextOut(20, 10, "8000");
    const QRgb back = Rgb(200, 220, 240);
    const int ink = test::CountOther(p, back, back, 0, 0, 119, 39);
    EXPECT_GT(ink, 15);
    EXPECT_EQ(test::CountOther(p, back, back, 20, 10, 119, 39), ink);  // nothing left of or above (20, 10)
    EXPECT_GT(test::CountOther(p, back, back, 20, 10, 119, 15), 0);    // digits start near the top
    // With the chart fonts (no smoothing) only the ink colour and the background appear.
    Picture q(120, 40, Rgb(200, 220, 240));
    QFont f("Tahoma");
    f.setPixelSize(11);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    q.SetFont(f);
    q.SetForeColor(kRed);
    q.TextOut(20.4, 10.5, "1000");  // rounds to (20, 10)
    EXPECT_EQ(test::CountOther(q, kRed, Rgb(200, 220, 240), 0, 0, 119, 39), 0);
    EXPECT_GT(test::CountColor(q, kRed, 20, 10, 119, 39), 15);
    EXPECT_EQ(test::CountColor(q, kRed, 0, 0, 19, 39), 0);
}

TEST(PictureText, PrintMovesToTheNextLine)
{
    test::EnsureGuiApp();
    Picture p(100, 60);
    p.MoveTo(30, 5);
    p.Print(" 1");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0.0);
    EXPECT_GT(p.CurrentY(), 15.0);
    EXPECT_LT(p.CurrentY(), 25.0);
    EXPECT_GT(test::CountColor(p, kBlack, 30, 5, 99, 20), 0);
    EXPECT_EQ(test::CountColor(p, kBlack, 0, 0, 29, 59), 0);
}

TEST(PictureCombine, CopyAndAndCombineWorkOnTheOverlap)
{
    Picture src(10, 10, Rgb(192, 192, 192));
    src.Line(0, 4, 9, 4, Rgb(128, 128, 128));
    Picture dst(6, 20, kRed);
    dst.Box(0, 6, 6, 20, Rgb(0, 255, 0), true);
    dst.AndCombine(src);
    EXPECT_EQ(dst.PixelAt(3, 1), Rgb(192, 0, 0));
    EXPECT_EQ(dst.PixelAt(3, 4), Rgb(128, 0, 0));
    EXPECT_EQ(dst.PixelAt(3, 7), Rgb(0, 192, 0));
    EXPECT_EQ(dst.PixelAt(3, 15), Rgb(0, 255, 0));  // outside the source: unchanged

    Picture c(8, 8, kWhite);
    c.Copy(src, 5, -2, 10, 10, 0, 0);  // trimmed at both edges
    EXPECT_EQ(c.PixelAt(4, 0), kWhite);
    EXPECT_EQ(c.PixelAt(5, 0), Rgb(192, 192, 192));
    EXPECT_EQ(c.PixelAt(7, 2), Rgb(128, 128, 128));
    EXPECT_EQ(c.PixelAt(7, 7), Rgb(192, 192, 192));
    c.CopyAll(c);  // onto itself: no change
    EXPECT_EQ(c.PixelAt(7, 2), Rgb(128, 128, 128));
    // Copies keep their own pixels.
    Picture copy = c;
    copy.Clear();
    EXPECT_EQ(c.PixelAt(7, 2), Rgb(128, 128, 128));
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(PictureBitmap, SavesA24BitBottomUpWindowsBitmap)
{
    Picture p(5, 3, kWhite);  // odd width: each row padded from 15 to 16 bytes
    p.SetPixel(0, 0, Rgb(10, 20, 30));
    p.SetPixel(4, 2, Rgb(200, 100, 50));
    test::TempDir dir;
    Message error;
    ASSERT_TRUE(p.SaveBitmap(dir.File("chart.bmp"), error)) << error;
    const std::vector<uint8_t> b = test::ReadBytes(dir.File("chart.bmp"));
    ASSERT_EQ(b.size(), 54u + 3 * 16);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 3u);
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(Le32(b, 30), 0u);
    // Bottom row first, blue-green-red.
    EXPECT_EQ(b[54 + 12], 50);
    EXPECT_EQ(b[54 + 13], 100);
    EXPECT_EQ(b[54 + 14], 200);
    EXPECT_EQ(b[54 + 2 * 16 + 0], 30);
    EXPECT_EQ(b[54 + 2 * 16 + 1], 20);
    EXPECT_EQ(b[54 + 2 * 16 + 2], 10);

    QImage back(QString::fromStdString(dir.File("chart.bmp")));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(4, 2) | 0xff000000u, Rgb(200, 100, 50));
}

TEST(PictureBitmap, AFailedSaveNamesTheFile)
{
    Picture p(4, 4);
    Message error;
    EXPECT_FALSE(p.SaveBitmap("/nonexistent-folder/run.wav.bmp", error));
    EXPECT_NE(error.Text().find("/nonexistent-folder/run.wav.bmp"), std::string::npos) << error;
}

}  // namespace
}  // namespace ventrolla
