#include "app/batch/DemoRecording.h"

#include "measurement/FileIo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace ventrolla {

namespace {

constexpr double kRate = 44100.0;
constexpr double kRunSeconds = 5.0;
constexpr double kLeadSeconds = 1.0;  // steady before and after the run

// Engine speed over time: quick to rise at first, slower near the top.
double RpmAt(double t)
{
    const double u = std::clamp((t - kLeadSeconds) / kRunSeconds, 0.0, 1.0);
    return 1500.0 + 5000.0 * (1.0 - std::exp(-1.2 * u)) / (1.0 - std::exp(-1.2));
}

void PutLe(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

std::vector<uint8_t> MakeDemoRecording()
{
    const size_t samples = static_cast<size_t>((kRunSeconds + 2 * kLeadSeconds) * kRate);
    std::vector<double> signal(samples, 0.0);

    // One spark every half revolution: a burst ringing at 3 kHz that dies away.
    double t = 0.05;
    while (t < samples / kRate) {
        const size_t start = static_cast<size_t>(t * kRate);
        for (size_t i = 0; i < 60 && start + i < samples; ++i)
            signal[start + i] += 24000.0 * std::exp(-static_cast<double>(i) / 9.0) *
                                 std::sin(2.0 * M_PI * 3000.0 * static_cast<double>(i) / kRate + 0.4);
        t += 30.0 / RpmAt(t);
    }

    std::mt19937 rng(2008);
    std::normal_distribution<double> noise(0.0, 250.0);
    std::vector<uint8_t> file(44 + 2 * samples);
    std::memcpy(file.data(), "RIFF", 4);
    PutLe(file, 4, static_cast<uint32_t>(36 + 2 * samples), 4);
    std::memcpy(file.data() + 8, "WAVEfmt ", 8);
    PutLe(file, 16, 16, 4);
    PutLe(file, 20, 1, 2);
    PutLe(file, 22, 1, 2);
    PutLe(file, 24, 44100, 4);
    PutLe(file, 28, 88200, 4);
    PutLe(file, 32, 2, 2);
    PutLe(file, 34, 16, 2);
    std::memcpy(file.data() + 36, "data", 4);
    PutLe(file, 40, static_cast<uint32_t>(2 * samples), 4);
    for (size_t i = 0; i < samples; ++i) {
        const double v = std::clamp(signal[i] + noise(rng), -32768.0, 32767.0);
        PutLe(file, 44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))), 2);
    }
    return file;
}

bool WriteDemoRecording(const std::string& path, Message& error)
{
    return WriteFileSafely(path, MakeDemoRecording(), error);
}

}  // namespace ventrolla
