#include "draw/FreePlace.h"

#include <algorithm>

namespace ventrolla {

FreePlaces::FreePlaces(const Picture& picture, const std::vector<QRgb>& free)
    : width_(picture.PixelWidth()), height_(picture.PixelHeight())
{
    taken_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    const QImage& image = picture.Image();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            taken_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                std::find(free.begin(), free.end(), c) == free.end();
        }
    Rebuild();
}

void FreePlaces::Rebuild()
{
    const size_t stride = static_cast<size_t>(width_) + 1;
    sums_.assign(stride * (static_cast<size_t>(height_) + 1), 0);
    for (int y = 0; y < height_; ++y) {
        int row = 0;
        for (int x = 0; x < width_; ++x) {
            row += taken_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            sums_[(static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1] =
                sums_[static_cast<size_t>(y) * stride + static_cast<size_t>(x) + 1] + row;
        }
    }
}

int FreePlaces::TakenIn(const QRect& box) const
{
    const QRect r = box.intersected(QRect(0, 0, width_, height_));
    if (r.isEmpty())
        return 0;
    const size_t stride = static_cast<size_t>(width_) + 1;
    const auto at = [&](int x, int y) { return sums_[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
    return at(r.right() + 1, r.bottom() + 1) - at(r.left(), r.bottom() + 1) - at(r.right() + 1, r.top()) +
           at(r.left(), r.top());
}

std::optional<QPoint> FreePlaces::Find(QSize size, int top, int bottom, const std::vector<int>& lefts, int margin) const
{
    for (int y = std::max(0, top); y <= bottom && y + size.height() <= height_; ++y)
        for (const int x : lefts) {
            if (x < 0 || x + size.width() > width_)
                continue;
            const QRect box(x - margin, y - margin, size.width() + 2 * margin, size.height() + 2 * margin);
            if (TakenIn(box) == 0)
                return QPoint(x, y);
        }
    return std::nullopt;
}

void FreePlaces::Take(const QRect& box)
{
    const QRect r = box.intersected(QRect(0, 0, width_, height_));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            taken_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 1;
    Rebuild();
}

}  // namespace ventrolla
