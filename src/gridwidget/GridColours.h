#pragma once
// The grid's colour values: 32-bit, either an RGB colour with red in the low
// byte (0x00BBGGRR) or 0x800000nn, the desktop's system colour number nn.

#include <QColor>
#include <QtGlobal>

class QPalette;

namespace ventrolla {

// System colour numbers the grid uses.
inline constexpr quint32 kSysWindow = 0x80000005;        // window background
inline constexpr quint32 kSysWindowText = 0x80000008;    // window text
inline constexpr quint32 kSysActiveBorder = 0x8000000A;  // active border
inline constexpr quint32 kSysInactiveBorder = 0x8000000B;  // inactive border
inline constexpr quint32 kSysButtonFace = 0x8000000F;    // button face

// The colour a value stands for. System colours that the desktop's palette
// knows (window, window text, button face, ...) come from `palette`; the
// others take the classic desktop's values.
QColor OleColour(quint32 value, const QPalette& palette);

}  // namespace ventrolla
