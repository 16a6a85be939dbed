#pragma once
// Key, mouse-button and shift-state codes the program's controls report in
// their events: virtual key codes (Enter 13, Escape 27, Space 32, "A" 65 ...),
// mouse buttons 1 left, 2 right, 4 middle, shift state 1 Shift, 2 Ctrl, 4 Alt.

#include <Qt>

namespace ventrolla {

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 4;

// The virtual key code of a Qt key; 0 for keys without one.
int VirtualKeyCode(int qtKey);

// 1 Shift, 2 Ctrl, 4 Alt, or-ed together.
int ShiftState(Qt::KeyboardModifiers modifiers);

// 1 left, 2 right, 4 middle; 0 for any other button.
int MouseButtonCode(Qt::MouseButton button);

}  // namespace ventrolla
