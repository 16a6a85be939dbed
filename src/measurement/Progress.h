#pragma once
#include <functional>

namespace ventrolla {

// Reports how far a long loop has come, as a share from 0 to 1. The engine
// calls it every so many steps; the window decides how often it repaints and
// lets its events run. An empty function means nobody is listening.
using ProgressFn = std::function<void(double share)>;

}  // namespace ventrolla
