/*
 * Turns the grid's 32-bit colour values into QColor. A value without the top bit is read as
 * 0x00BBGGRR. One with the top bit picks a system colour by its low 16 bits: six numbers come from
 * the palette, the rest from the classic table.
 */
#include "gridwidget/GridColours.h"

#include <QPalette>

#include <iterator>

namespace ventrolla {

namespace {

// The classic desktop's system colours, 0xRRGGBB, numbers 0 to 30.
constexpr quint32 kClassic[] = {
    0xD4D0C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8,
    0x808080, 0x808080, 0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0000FF, 0xA6CAF0, 0xC0C0C0, 0x316AC5, 0xD4D0C8,
};

// Reads 0xRRGGBB, the reverse byte order of the grid's own colour values.
QColor FromRgb(quint32 rgb)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

QColor OleColour(quint32 value, const QPalette& palette)
{
    if ((value & 0x80000000u) == 0) {
        // 0x00BBGGRR: red in the low byte.
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    }
    // The bits between the flag and the low 16 are ignored, so 0x80000005 and 0x80FF0005 both give
    // number 5.
    const quint32 index = value & 0xFFFFu;
    switch (index) {
    case 5:
        return palette.color(QPalette::Active, QPalette::Base);
    case 8:
        return palette.color(QPalette::Active, QPalette::Text);
    case 13:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 14:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Active, QPalette::Button);
    case 18:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        break;
    }
    // A number past the table's 31 entries, such as 0x800000FF, gets entry 15, the button face
    // number of kSysButtonFace.
    if (index < std::size(kClassic))
        return FromRgb(kClassic[index]);
    return FromRgb(kClassic[15]);
}

}  // namespace ventrolla
