#pragma once
// A demo recording the program makes itself: a full-throttle run of five
// seconds from 1500 to 6500 rev/min, as an ignition pickup on a sound card
// records it (a ringing burst at every spark, two sparks a revolution, a
// little noise), 16-bit mono at 44,100 Hz.

#include "measurement/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ventrolla {

std::vector<uint8_t> MakeDemoRecording();

// Writes it to `path`; false with a message naming the file when that fails.
bool WriteDemoRecording(const std::string& path, Message& error);

}  // namespace ventrolla
