#pragma once
// Starting the off-screen drawing system, which several batch commands share.

#include <cstddef>
#include <string>
#include <vector>

namespace ventrolla {

// The pictures need the application object and the program's fonts; without
// a window they draw off-screen. Does nothing the second time.
void StartOffscreenDrawing();

}  // namespace ventrolla
