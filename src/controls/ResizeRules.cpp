#include "controls/ResizeRules.h"

#include "measurement/Numeric.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ventrolla {

namespace {

struct Marker {
    char letter;
    int flags;
};

constexpr Marker kMarkers[] = {
    {'L', kKeepLeft},
    {'R', kKeepRight},
    {'T', kKeepTop},
    {'B', kKeepBottom},
    {'H', kKeepLeft | kKeepRight},
    {'V', kKeepTop | kKeepBottom},
    {'F', kKeepLeft | kKeepRight | kKeepTop | kKeepBottom},
    {'X', kScaleLeft},
    {'Y', kScaleTop},
    {'W', kScaleWidth},
    {'D', kScaleHeight},
};

// value x actual / reference in whole pixels; nothing when the division fails.
std::optional<int> Scaled(int value, int actual, int reference)
{
    const auto q = CheckedDivide(static_cast<double>(static_cast<int64_t>(value) * actual), reference);
    if (!q)
        return std::nullopt;
    const auto whole = ToInt32(*q);
    if (!whole)
        return std::nullopt;
    return std::max(0, *whole);
}

}  // namespace

int ParseTagFlags(std::string_view tag)
{
    const auto start = tag.find('\\');
    if (start == std::string_view::npos)
        return 0;
    int flags = 0;
    for (size_t i = start; i + 1 < tag.size(); ++i) {
        if (tag[i] != '\\')
            continue;
        const char letter = tag[i + 1];
        if (letter == 'N') {
            flags = 0;
            continue;
        }
        for (const Marker& m : kMarkers)
            if (m.letter == letter)
                flags |= m.flags;
    }
    return flags;
}

ResizeRecord RecordControl(int style, const ControlBox& box, int windowWidth, int windowHeight)
{
    ResizeRecord r;
    r.style = style;
    r.PoziceL = box.left;
    r.PoziceT = box.top;
    r.PoziceR = windowWidth - (box.left + box.width);
    r.PoziceB = windowHeight - (box.top + box.height);
    r.Width = box.width;
    r.Height = box.height;
    return r;
}

ControlBox ApplyResizeRecord(const ResizeRecord& r, const ControlBox& current, int W, int H, int layoutWidth,
                             int layoutHeight)
{
    ControlBox b = current;
    const int s = r.style;

    if (s & kKeepLeft)
        b.left = r.PoziceL;
    else if (s & kScaleLeft)
        b.left = Scaled(r.PoziceL, W, layoutWidth).value_or(b.left);

    if ((s & (kKeepLeft | kKeepRight)) == (kKeepLeft | kKeepRight)) {
        b.width = std::max(0, W - r.PoziceR - r.PoziceL);
    } else {
        if (s & kScaleWidth)
            b.width = Scaled(r.Width, W, layoutWidth).value_or(b.width);
        if (s & kKeepRight)
            b.left = std::max(0, W - r.PoziceR - b.width);
    }

    if (s & kKeepTop)
        b.top = r.PoziceT;
    else if (s & kScaleTop)
        b.top = Scaled(r.PoziceT, H, layoutHeight).value_or(b.top);

    if ((s & (kKeepTop | kKeepBottom)) == (kKeepTop | kKeepBottom)) {
        b.height = std::max(0, H - r.PoziceB - r.PoziceT);
    } else {
        if (s & kScaleHeight)
            b.height = Scaled(r.Height, H, layoutHeight).value_or(b.height);
        if (s & kKeepBottom)
            b.top = std::max(0, H - r.PoziceB - b.height);
    }
    return b;
}

ResizeStep NextResizeStep(bool minimised, int windowWidth, int windowHeight, int layoutWidth, int layoutHeight)
{
    if (minimised)
        return ResizeStep::Nothing;
    if (windowWidth < layoutWidth)
        return ResizeStep::RestoreWidth;
    if (windowHeight < layoutHeight)
        return ResizeStep::RestoreHeight;
    return ResizeStep::Apply;
}

}  // namespace ventrolla
