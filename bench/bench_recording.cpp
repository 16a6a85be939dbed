// Speed of the recording's road: conversion, pulse detection, error analysis,
// loading plus analysing a 10-minute recording, and the whole batch command
// (load, analyse, points, curve fit, power) on long recordings:
//   - 10 minutes of 16-bit stereo, default markers: goal 0.3 s;
//   - the same with a 20-second stretch: goal 4 × CatTenMinutes (the time of
//     `cat FILE > /dev/null`, measured alongside);
//   - an hour of 16-bit stereo, the longest recording taken: goal 5 s.
// The recordings are written to /tmp once per run and removed at its end
// (kept when VENTROLLA_BENCH_KEEP is set, for timing the program itself).

#include "analysis/Analysis.h"
#include "analysis/ErrorAnalysis.h"
#include "analysis/PulseDetector.h"
#include "app/batch/BatchCommand.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>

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
    Message error;
    if (!WriteFileSafely(path, AsWav16Stereo(Run10Min()), error)) {
        state.SkipWithError(error.Text().c_str());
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

// A recording of `seconds` of the synthetic run as 16-bit stereo at
// /tmp/ventrolla-bench-<seconds>s.wav, written unless already there.
std::string RecordingFile(size_t seconds)
{
    const std::string path = "/tmp/ventrolla-bench-" + std::to_string(seconds) + "s.wav";
    const size_t samples = 44100u * seconds;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == 44 + samples * 4)
        return path;
    Message error;
    if (!WriteFileSafely(path, AsWav16Stereo(SyntheticRun(samples)), error))
        return {};
    return path;
}

void RemoveUnlessKept(const std::string& path)
{
    if (!std::getenv("VENTROLLA_BENCH_KEEP"))
        std::remove(path.c_str());
}

// `ventrolla analyse FILE --summary ARGS...`, as the command line runs it.
void WholeBatchCommand(benchmark::State& state, size_t seconds, std::vector<std::string> extra)
{
    const std::string path = RecordingFile(seconds);
    if (path.empty()) {
        state.SkipWithError("cannot write the recording");
        return;
    }
    std::vector<std::string> args = {"ventrolla", "analyse", path, "--summary"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string summary;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunBatchCommand(args, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        summary = out.str();
    }
    state.SetLabel(summary.substr(0, summary.find('\n')));
}

// The yardstick of the 20-second goal: reading the file once through `cat`.
void BM_CatTenMinutes(benchmark::State& state)
{
    const std::string path = RecordingFile(600);
    const std::string command = "cat '" + path + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
}
BENCHMARK(BM_CatTenMinutes)->Unit(benchmark::kMillisecond);

void BM_BatchTenMinutesDefaultMarkers(benchmark::State& state)
{
    WholeBatchCommand(state, 600, {});
}
BENCHMARK(BM_BatchTenMinutesDefaultMarkers)->Unit(benchmark::kMillisecond);

// The last 20 s of the run: the start marker 254 twips before the end marker
// (20 s of the 600 s chart).
void BM_BatchTenMinutesTwentySecondStretch(benchmark::State& state)
{
    WholeBatchCommand(state, 600, {"--start-marker", "7546", "--end-marker", "7800"});
    RemoveUnlessKept(RecordingFile(600));
}
BENCHMARK(BM_BatchTenMinutesTwentySecondStretch)->Unit(benchmark::kMillisecond);

void BM_BatchOneHourDefaultMarkers(benchmark::State& state)
{
    // A slow hour-long rise gives power above the drag only for a heavy vehicle.
    WholeBatchCommand(state, 3600, {"--mass", "100000"});
    RemoveUnlessKept(RecordingFile(3600));
}
BENCHMARK(BM_BatchOneHourDefaultMarkers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
