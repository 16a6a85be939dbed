#pragma once
// Fixtures the tests build themselves: WAV and ".dig" files, synthetic pulse
// signals and temporary folders.

#include <cstdint>
#include <string>
#include <vector>

namespace ventrolla::test {

// A canonical 44-byte WAV header followed by `data`.
struct WavHeader {
    int16_t audioFormat = 1;
    int16_t channels = 1;
    int32_t rate = 44100;
    int16_t bits = 8;
};
std::vector<uint8_t> MakeWav(const WavHeader& header, const std::vector<uint8_t>& data);

// A ".dig"-style file: the 44 header bytes of an 8-bit mono 44,100 Hz file and the interval bytes.
std::vector<uint8_t> MakeDig(const std::vector<uint8_t>& intervals);

// An 8-bit mono signal at the zero line 128 with a spike of height `height`
// above it at sample 0 and every `spacing` samples after, `count` spikes.
std::vector<uint8_t> SpikeSignal(int count, int spacing, int height = 100, int lead = 0);

// The same signal as 16-bit stereo samples (left channel carries it).
std::vector<uint8_t> ToPcm16Stereo(const std::vector<uint8_t>& mono8);

// An 8-bit mono run at 44,100 Hz speeding up from about 1500 to 6000 rev/min
// (two pulses a revolution): `pulses` spikes of height 90, each interval
// 0.25 % shorter than the one before, down to 221 samples.
std::vector<uint8_t> RisingRun(int pulses = 600);

// A folder that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

}  // namespace ventrolla::test
