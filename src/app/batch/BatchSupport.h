#pragma once
// What several batch commands share: the off-screen drawing system and the
// messages shown on the standard error.

#include "measurement/Message.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ventrolla {

// The pictures need the application object and the program's fonts; without
// a window they draw off-screen. Does nothing the second time.
void StartOffscreenDrawing();

// A message in the language the program runs in (Czech unless one was chosen).
std::string Shown(const Message& message);

}  // namespace ventrolla
