#pragma once
// How the controls of a resizable window follow its size. Each control says so
// through markers in its Tag text ("\H" stretch with the width, "\R" keep the
// distance to the right edge, ...). Plain arithmetic in pixels; the window
// side lives in CoolResize.

#include <string_view>

namespace ventrolla {

// Flags of the Tag markers; they combine by bitwise or.
enum ResizeFlag : int {
    kKeepLeft = 1,      // "\L"
    kKeepRight = 2,     // "\R"
    kKeepTop = 4,       // "\T"
    kKeepBottom = 8,    // "\B"
    kScaleLeft = 16,    // "\X"
    kScaleTop = 32,     // "\Y"
    kScaleWidth = 64,   // "\W"
    kScaleHeight = 128  // "\D"
};

// Reads the markers of a Tag text: from the first backslash on, every
// two-character piece that is a marker (a backslash and a capital letter) ors
// in its flags; "\H" = \L\R, "\V" = \T\B, "\F" = all four; "\N" clears what was
// gathered so far. 0 means the control is not managed.
int ParseTagFlags(std::string_view tag);

// A control's position and size, relative to its container.
struct ControlBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlBox&) const = default;
};

// What is remembered of a managed control when the window is laid out.
struct ResizeRecord {
    int style = 0;    // the control's flags, never 0
    int PoziceL = 0;  // left when recorded
    int PoziceT = 0;  // top when recorded
    int PoziceR = 0;  // window width minus the control's right edge
    int PoziceB = 0;  // window height minus the control's bottom edge
    int Width = 0;
    int Height = 0;
};

ResizeRecord RecordControl(int style, const ControlBox& box, int windowWidth, int windowHeight);

// The control's new box in a window of windowWidth x windowHeight, laid out at
// layoutWidth x layoutHeight. `current` supplies what the flags leave alone.
// Scaled values are rounded to whole pixels, halves to even; computed lefts,
// tops, widths and heights below 0 become 0.
ControlBox ApplyResizeRecord(const ResizeRecord& record, const ControlBox& current, int windowWidth,
                             int windowHeight, int layoutWidth, int layoutHeight);

// What one resize of the window does.
enum class ResizeStep {
    Nothing,        // the window is minimised
    RestoreWidth,   // narrower than laid out: set the width back, nothing else
    RestoreHeight,  // lower than laid out: set the height back, nothing else
    Apply,          // move and size the managed controls
};

ResizeStep NextResizeStep(bool minimised, int windowWidth, int windowHeight, int layoutWidth,
                          int layoutHeight);

}  // namespace ventrolla
