#pragma once
// Loads the look-alikes of the program's fonts (Tahoma, MS Sans Serif,
// Webdings) from Wine's font folder when the system lacks them. Needs the
// application object.

namespace ventrolla::test {

void LoadGridFonts();

}  // namespace ventrolla::test
