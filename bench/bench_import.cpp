// Importing a stereo file with the automatic choice of the channel: the file
// is decoded once while every channel is converted. FLAC (decoding costs) and
// WAV at 48 kHz (resampling costs), two minutes each.

#include "audio/AudioImport.h"

#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string WriteStereo(const char* name, int format, int rate, double seconds)
{
    const std::string path = std::string("/tmp/ventrolla_bench_") + name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> interleaved(2 * frames);
    unsigned noise = 1;
    for (size_t i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        interleaved[2 * i] = static_cast<float>(noise >> 8) / 16777216.0f * 0.02f - 0.01f;
        interleaved[2 * i + 1] = i % 441 < 3 ? 0.7f : interleaved[2 * i];
    }
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

void Import(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const ventrolla::ImportedAudio imported = ventrolla::ImportAudio(path, {});
        if (imported.status != ventrolla::ImportStatus::Imported || imported.channel != 2)
            state.SkipWithError("not imported");
        benchmark::DoNotOptimize(imported.wav.data());
    }
}

void BM_ImportStereoFlac2Min(benchmark::State& state)
{
    static const std::string path = WriteStereo("stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 120);
    Import(state, path);
}
BENCHMARK(BM_ImportStereoFlac2Min)->Unit(benchmark::kMillisecond);

void BM_ImportStereoWav48k2Min(benchmark::State& state)
{
    static const std::string path = WriteStereo("stereo48.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 120);
    Import(state, path);
}
BENCHMARK(BM_ImportStereoWav48k2Min)->Unit(benchmark::kMillisecond);

}  // namespace
