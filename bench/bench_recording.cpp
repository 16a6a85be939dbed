// Speed of the recording's road: conversion, pulse detection, error analysis,
// and loading plus analysing a 10-minute recording end to end.

#include "analysis/Analysis.h"
#include "analysis/ErrorAnalysis.h"
#include "analysis/PulseDetector.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace ventrolla;

constexpr size_t kTenMinutes = 44100u * 600u;

// Mono 8-bit samples of a run speeding up from 1500 to 6000 rev/min with
// 2 pulses per revolution: a decaying ringing burst per ignition plus noise.
std::vector<uint8_t> SyntheticRun(size_t samples)
{
    std::vector<uint8_t> s(samples, 128);
    std::mt19937 rng(3);
    double pos = 100.0;
    const double start = 882.0, end = 220.5;  // samples between pulses
    while (pos < static_cast<double>(samples)) {
        const double share = pos / static_cast<double>(samples);
        const double spacing = start + (end - start) * share;
        for (int k = 0; k < 12 && pos + k < samples; ++k)
            s[static_cast<size_t>(pos) + k] = static_cast<uint8_t>(128 + (k % 2 ? -1 : 1) * (100 >> (k / 2)));
        pos += spacing;
    }
    for (auto& v : s)
        v = static_cast<uint8_t>(std::clamp(int(v) + int(rng() % 7) - 3, 0, 255));
    return s;
}

std::vector<uint8_t> AsWav16Stereo(const std::vector<uint8_t>& mono)
{
    std::vector<uint8_t> file(44 + mono.size() * 4);
    const uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    std::memcpy(file.data(), header, 44);
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>((mono[i] - 128) * 256));
        file[44 + 4 * i] = static_cast<uint8_t>(v);
        file[45 + 4 * i] = static_cast<uint8_t>(v >> 8);
        file[46 + 4 * i] = 0x11;
        file[47 + 4 * i] = 0x22;
    }
    return file;
}

const std::vector<uint8_t>& Run10Min()
{
    static const std::vector<uint8_t> run = SyntheticRun(kTenMinutes);
    return run;
}

void BM_ConvertStereo16(benchmark::State& state)
{
    const std::vector<uint8_t> file = AsWav16Stereo(Run10Min());
    const RecordingFormat format{1, 2, 44100, 16};
    for (auto _ : state) {
        auto store = ConvertToInternal(file, format);  // includes copying the input, as a load does not
        benchmark::DoNotOptimize(store.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ConvertStereo16)->Unit(benchmark::kMillisecond);

void BM_DetectPulses(benchmark::State& state)
{
    MeasurementState m;
    m.sampleStore.assign(44, 0);
    const auto& run = Run10Min();
    m.sampleStore.insert(m.sampleStore.end(), run.begin(), run.end());
    for (auto _ : state) {
        ResetPulseLists(m);
        DetectPulses(m, DetectorSettings{});
        benchmark::DoNotOptimize(m.pulseCount);
    }
    state.counters["pulses"] = m.pulseCount;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(run.size()));
}
BENCHMARK(BM_DetectPulses)->Unit(benchmark::kMillisecond);

void BM_AnalyseErrors(benchmark::State& state)
{
    MeasurementState m;
    const size_t n = 1'000'000;
    std::mt19937 rng(5);
    m.pulseRpm.resize(n);
    for (size_t i = 0; i < n; ++i)
        m.pulseRpm[i] = 1500.0f + 4500.0f * static_cast<float>(i) / n + static_cast<float>(rng() % 200);
    m.pulseValid.assign(n, false);
    for (auto _ : state) {
        m.rpmScaleMax = 0;
        AnalyseErrors(m);
        benchmark::DoNotOptimize(m.rpmScaleMax);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_AnalyseErrors)->Unit(benchmark::kMillisecond);

// The batch command's work on a 10-minute 16-bit stereo file (from the page cache).
void BM_LoadAndAnalyse10MinStereo16(benchmark::State& state)
{
    const std::string path = "/tmp/ventrolla-bench-10min.wav";
    std::string error;
    if (!WriteFileSafely(path, AsWav16Stereo(Run10Min()), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int pulses = 0;
    for (auto _ : state) {
        MeasurementState m;
        m.recordingPath = path;
        LoadedRecording loaded = LoadRecording(path);
        m.sampleStore = std::move(loaded.sampleStore);
        AnalyseRecording(m, AnalysisInputs{});
        pulses = m.pulseCount;
    }
    state.counters["pulses"] = pulses;
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadAndAnalyse10MinStereo16)->Unit(benchmark::kMillisecond);

}  // namespace
