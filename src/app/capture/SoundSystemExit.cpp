#include "app/capture/SoundSystemExit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ventrolla {

namespace {
std::atomic<bool> used{false};
}

void NoteSoundSystemUsed()
{
    used = true;
}

void EndAfterSoundSystem(int status)
{
    if (!used)
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace ventrolla
