#pragma once
// Where a caption can stand on a chart without covering what the chart
// shows: the pixels that are neither the background nor a grid line are
// taken (curves, bands, numbers, other captions).

#include "draw/Picture.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace ventrolla {

class FreePlaces {
public:
    // Takes the picture as it stands; `free` are the colours that may be covered.
    FreePlaces(const Picture& picture, const std::vector<QRgb>& free);

    // The first place for a box of `size` whose pixels (and a margin of
    // `margin` around it) are all free: rows from `top` down to `bottom`
    // (the box's top edge), at each row the columns `lefts` in their order.
    std::optional<QPoint> Find(QSize size, int top, int bottom, const std::vector<int>& lefts, int margin = 2) const;

    // Marks a box as taken (a caption placed there).
    void Take(const QRect& box);

private:
    int TakenIn(const QRect& box) const;
    void Rebuild();

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> taken_;  // one a pixel
    std::vector<int> sums_;             // (width + 1) × (height + 1) summed-area table of taken_
};

}  // namespace ventrolla
