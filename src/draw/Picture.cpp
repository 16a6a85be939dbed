#include "draw/Picture.h"

#include "draw/BitmapFile.h"
#include "measurement/FileIo.h"
#include "measurement/Numeric.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ventrolla {

namespace {

// Clips the segment (x1, y1)-(x2, y2) to the rectangle [left, right] × [top, bottom]
// (Liang–Barsky). Returns false when nothing of it lies inside; t0 and t1 are the
// parameters of the clipped ends along the original segment.
bool ClipSegment(double x1, double y1, double x2, double y2, double left, double top, double right,
                 double bottom, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    return true;
}

// True when bold text in this family has to be made by drawing it twice, one
// pixel apart, as the old system did for fonts of fixed pixel sizes: such a
// family has no bold face and its glyphs cannot be thickened.
bool NeedsOverstrikeBold(const QFont& font)
{
    if (!font.bold())
        return false;
    static QHash<QString, bool> known;
    const QString family = QFontInfo(font).family();
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    bool hasBold = QFontDatabase::isSmoothlyScalable(family);
    for (const QString& style : QFontDatabase::styles(family))
        hasBold = hasBold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    known.insert(family, !hasBold);
    return !hasBold;
}

}  // namespace

Picture::Picture(int widthPixels, int heightPixels, QRgb backColor)
    : image_(std::max(widthPixels, 0), std::max(heightPixels, 0), QImage::Format_RGB32), back_(backColor)
{
    image_.fill(back_);
}

void Picture::SetBackColor(QRgb color)
{
    back_ = color;
    Clear();
}

void Picture::Clear()
{
    image_.fill(back_);
    currentX_ = 0.0;
    currentY_ = 0.0;
    ++revision_;
}

void Picture::MoveTo(double x, double y)
{
    currentX_ = x;
    currentY_ = y;
}

double Picture::ToPixel(double v) const
{
    return RoundHalfEven(v / UnitsPerPixel());
}

void Picture::Plot(long long x, long long y, QRgb color)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = color;
}

void Picture::SetPixel(double x, double y)
{
    SetPixel(x, y, fore_);
}

void Picture::SetPixel(double x, double y, QRgb color)
{
    MoveTo(x, y);
    const double px = ToPixel(x);
    const double py = ToPixel(y);
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    if (px >= 0 && py >= 0 && px < image_.width() && py < image_.height()) {
        Plot(static_cast<long long>(px), static_cast<long long>(py), color);
        ++revision_;
    }
}

void Picture::Line(double x1, double y1, double x2, double y2, QRgb color)
{
    MoveTo(x2, y2);
    PixelLine(ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), color, style_ == LineStyle::Dotted);
}

void Picture::LineTo(double x, double y, QRgb color)
{
    Line(currentX_, currentY_, x, y, color);
}

void Picture::PixelLine(double x1, double y1, double x2, double y2, QRgb color, bool dotted)
{
    if (image_.isNull() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2))
        return;
    const double w = image_.width();
    const double h = image_.height();
    long long phase = 0;
    const bool inside = x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 < w && x2 < w && y1 < h && y2 < h;
    if (!inside) {
        // Only the part over the picture (and a pixel around it) is walked; the
        // dot pattern keeps its phase from the original start.
        double t0 = 0.0;
        double t1 = 1.0;
        if (!ClipSegment(x1, y1, x2, y2, -1.0, -1.0, w, h, t0, t1))
            return;
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        const double major = std::max(std::fabs(dx), std::fabs(dy));
        phase = static_cast<long long>(RoundHalfEven(t0 * major));
        const double cx1 = RoundHalfEven(x1 + t0 * dx);
        const double cy1 = RoundHalfEven(y1 + t0 * dy);
        const double cx2 = RoundHalfEven(x1 + t1 * dx);
        const double cy2 = RoundHalfEven(y1 + t1 * dy);
        x1 = cx1;
        y1 = cy1;
        x2 = cx2;
        y2 = cy2;
    }
    long long x = static_cast<long long>(x1);
    long long y = static_cast<long long>(y1);
    const long long ex = static_cast<long long>(x2);
    const long long ey = static_cast<long long>(y2);
    const long long dx = std::llabs(ex - x);
    const long long dy = -std::llabs(ey - y);
    const long long sx = x < ex ? 1 : -1;
    const long long sy = y < ey ? 1 : -1;
    long long err = dx + dy;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const long long iw = image_.width();
    const long long ih = image_.height();
    for (long long k = phase;; ++k) {
        if ((!dotted || (k & 1) == 0) && x >= 0 && y >= 0 && x < iw && y < ih)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = color;
        if (x == ex && y == ey)
            break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    ++revision_;
}

void Picture::FillPixels(long long x1, long long y1, long long x2, long long y2, QRgb color)
{
    // Inclusive pixel rectangle, clipped to the picture.
    x1 = std::max<long long>(x1, 0);
    y1 = std::max<long long>(y1, 0);
    x2 = std::min<long long>(x2, image_.width() - 1);
    y2 = std::min<long long>(y2, image_.height() - 1);
    if (x1 > x2 || y1 > y2)
        return;
    for (long long y = y1; y <= y2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(row + x1, row + x2 + 1, color);
    }
}

void Picture::Shade(double x1, double y1, double x2, double y2, QRgb color, int alpha)
{
    const double px1 = ToPixel(x1), py1 = ToPixel(y1), px2 = ToPixel(x2), py2 = ToPixel(y2);
    if (image_.isNull() || !std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) || !std::isfinite(py2))
        return;
    const auto clampTo = [](double v, double hi) { return static_cast<int>(std::min(std::max(v, 0.0), hi)); };
    const int left = clampTo(std::min(px1, px2), image_.width()), right = clampTo(std::max(px1, px2), image_.width());
    const int top = clampTo(std::min(py1, py2), image_.height()), bottom = clampTo(std::max(py1, py2), image_.height());
    const int a = std::clamp(alpha, 0, 255);
    const auto mix = [a](int under, int over) { return (under * (255 - a) + over * a + 127) / 255; };
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const QRgb p = image_.pixel(x, y);
            image_.setPixel(x, y, qRgb(mix(qRed(p), qRed(color)), mix(qGreen(p), qGreen(color)), mix(qBlue(p), qBlue(color))));
        }
    }
    ++revision_;
}

void Picture::Box(double x1, double y1, double x2, double y2, QRgb color, bool filled)
{
    MoveTo(x2, y2);
    double px1 = ToPixel(x1);
    double py1 = ToPixel(y1);
    double px2 = ToPixel(x2);
    double py2 = ToPixel(y2);
    if (image_.isNull() || !std::isfinite(px1) || !std::isfinite(py1) || !std::isfinite(px2) ||
        !std::isfinite(py2))
        return;
    // Keep the numbers in a range where whole-number conversion is exact and safe.
    const double lo = -1.0;
    const double hiX = image_.width() + 1.0;
    const double hiY = image_.height() + 1.0;
    const auto clampTo = [](double v, double a, double b) { return std::min(std::max(v, a), b); };
    const long long left = static_cast<long long>(clampTo(std::min(px1, px2), lo, hiX));
    const long long right = static_cast<long long>(clampTo(std::max(px1, px2), lo, hiX)) - 1;
    const long long top = static_cast<long long>(clampTo(std::min(py1, py2), lo, hiY));
    const long long bottom = static_cast<long long>(clampTo(std::max(py1, py2), lo, hiY)) - 1;
    if (right < left || bottom < top)
        return;
    if (filled) {
        FillPixels(left, top, right, bottom, color);
    } else {
        FillPixels(left, top, right, top, color);
        FillPixels(left, bottom, right, bottom, color);
        FillPixels(left, top, left, bottom, color);
        FillPixels(right, top, right, bottom, color);
    }
    ++revision_;
}

void Picture::Circle(double x, double y, double radius, QRgb color)
{
    MoveTo(x, y);
    const double cx = ToPixel(x);
    const double cy = ToPixel(y);
    const double r = ToPixel(radius);
    if (image_.isNull() || !std::isfinite(cx) || !std::isfinite(cy) || !(r >= 0.0))
        return;
    // A circle that cannot reach the picture is left out.
    const double w = image_.width();
    const double h = image_.height();
    if (cx + r < 0 || cy + r < 0 || cx - r >= w || cy - r >= h || r > 4.0 * (w + h))
        return;
    const long long ix = static_cast<long long>(cx);
    const long long iy = static_cast<long long>(cy);
    long long px = static_cast<long long>(r);
    long long py = 0;
    long long err = 1 - px;
    while (px >= py) {
        Plot(ix + px, iy + py, color);
        Plot(ix + py, iy + px, color);
        Plot(ix - py, iy + px, color);
        Plot(ix - px, iy + py, color);
        Plot(ix - px, iy - py, color);
        Plot(ix - py, iy - px, color);
        Plot(ix + py, iy - px, color);
        Plot(ix + px, iy - py, color);
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
    ++revision_;
}

void Picture::TextOut(double x, double y, std::string_view text)
{
    // Text needs the application's font system; without it the text is left out.
    if (image_.isNull() || text.empty() || QGuiApplication::instance() == nullptr)
        return;
    const double px = RoundHalfEven(x);
    const double py = RoundHalfEven(y);
    if (!(std::fabs(px) < 1e6) || !(std::fabs(py) < 1e6))
        return;
    // A bold made by overstriking is one pixel wider a character, so the
    // characters are spread by a pixel to keep them apart.
    const bool overstrike = NeedsOverstrikeBold(font_);
    QFont font = font_;
    if (overstrike)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing, !(font.styleStrategy() & QFont::NoAntialias));
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(fore_));
    const QPoint at(static_cast<int>(px), static_cast<int>(py) + painter.fontMetrics().ascent());
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    painter.drawText(at, string);
    if (overstrike)
        painter.drawText(at + QPoint(1, 0), string);
    ++revision_;
}

void Picture::Print(std::string_view text)
{
    TextOut(ToPixel(currentX_), ToPixel(currentY_), text);
    int lineHeight = 13;
    if (QGuiApplication::instance() != nullptr)
        lineHeight = QFontMetrics(font_).height();
    currentX_ = 0.0;
    currentY_ += lineHeight * UnitsPerPixel();
}

void Picture::Copy(const Picture& source, int dx, int dy, int w, int h, int sx, int sy)
{
    if (image_.isNull() || source.image_.isNull() || w <= 0 || h <= 0)
        return;
    // Trim the rectangle to both pictures.
    long long x0 = dx;
    long long y0 = dy;
    long long sx0 = sx;
    long long sy0 = sy;
    long long cw = w;
    long long ch = h;
    const auto trimStart = [](long long& a, long long& b, long long& len) {
        const long long cut = std::max({0LL, -a, -b});
        a += cut;
        b += cut;
        len -= cut;
    };
    trimStart(x0, sx0, cw);
    trimStart(y0, sy0, ch);
    cw = std::min({cw, image_.width() - x0, source.image_.width() - sx0});
    ch = std::min({ch, image_.height() - y0, source.image_.height() - sy0});
    if (cw <= 0 || ch <= 0)
        return;
    if (&source == this) {
        const QImage copy = image_.copy(static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(cw),
                                        static_cast<int>(ch));
        for (long long r = 0; r < ch; ++r)
            std::memcpy(image_.scanLine(static_cast<int>(y0 + r)) + x0 * 4, copy.constScanLine(static_cast<int>(r)),
                        static_cast<size_t>(cw) * 4);
    } else {
        for (long long r = 0; r < ch; ++r)
            std::memcpy(image_.scanLine(static_cast<int>(y0 + r)) + x0 * 4,
                        source.image_.constScanLine(static_cast<int>(sy0 + r)) + sx0 * 4, static_cast<size_t>(cw) * 4);
    }
    ++revision_;
}

void Picture::CopyAll(const Picture& source)
{
    Copy(source, 0, 0, source.PixelWidth(), source.PixelHeight(), 0, 0);
}

void Picture::AndCombine(const Picture& source)
{
    const int w = std::min(image_.width(), source.image_.width());
    const int h = std::min(image_.height(), source.image_.height());
    if (w <= 0 || h <= 0)
        return;
    for (int y = 0; y < h; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const QRgb* src = reinterpret_cast<const QRgb*>(source.image_.constScanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] &= src[x] | 0xff000000u;
    }
    ++revision_;
}

bool Picture::SaveBitmap(const std::string& path, Message& error) const
{
    return WriteFileSafely(path, EncodeBitmap24(image_), error);
}

QRgb Picture::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return 0;
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] | 0xff000000u;
}

}  // namespace ventrolla
