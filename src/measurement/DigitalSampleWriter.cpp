#include "measurement/DigitalSampleWriter.h"

#include "measurement/FileIo.h"
#include "measurement/Numeric.h"
#include "measurement/RecordingLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ventrolla {

namespace {

constexpr double kWavRate = 44100.0;
constexpr double kDigRate = 8192.0;
constexpr double kLongestInterval = 60.0;  // seconds
// Keeps the WAV's 32-bit size fields meaningful for readers that take them as signed.
constexpr uint64_t kMaxDataBytes = 0x7FFFFFFFu - 36;
constexpr int kProgressStep = 4096;

void PutInt16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutInt32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 44-byte header; the ".dig" size fields hold fixed values that readers ignore.
void WriteHeader(uint8_t* h, DigitalFormat format, uint32_t dataBytes)
{
    const bool wav = format == DigitalFormat::Wav;
    std::memcpy(h + 0, wav ? "RIFF" : "DIGI", 4);
    PutInt32(h + 4, wav ? 36 + dataBytes : 227286);
    std::memcpy(h + 8, wav ? "WAVEfmt " : "DIGsamp ", 8);
    PutInt32(h + 16, 16);
    PutInt16(h + 20, 1);
    PutInt16(h + 22, 1);
    PutInt32(h + 24, 44100);
    PutInt32(h + 28, 44100);
    PutInt16(h + 32, 1);
    PutInt16(h + 34, 8);
    std::memcpy(h + 36, "data", 4);
    PutInt32(h + 40, wav ? dataBytes : 227250);
}

// The entry of a list at a position held as a real number (halves to even),
// or nothing outside the list.
template <typename T>
bool ElementAt(const std::vector<T>& list, double position, T& out)
{
    const double i = RoundHalfEven(position);
    if (!(i >= 0.0) || i >= static_cast<double>(list.size()))
        return false;
    out = list[static_cast<size_t>(i)];
    return true;
}

}  // namespace

std::string DigitalFileName(const std::string& recordingPath, DigitalFormat format)
{
    return recordingPath + (format == DigitalFormat::Wav ? "_digi.wav" : "_digi.dig");
}

namespace {

// Walks the intervals of the run and hands each one that is written to
// `emit`: the WAV's count of zero-line bytes before the spike, or the ".dig"
// byte. Returns the number of data bytes written.
template <typename Emit>
uint64_t ForEachWrittenInterval(const MeasurementState& state, const MarkerGeometry& markers, DigitalFormat format,
                                const ProgressFn& progress, Emit emit)
{
    const bool wav = format == DigitalFormat::Wav;
    const double rate = wav ? kWavRate : kDigRate;

    // The markers' times as shares of the run, which spans the chart.
    float lastTime = 0.0f;
    ElementAt(state.pulseTime, state.lastPulse, lastTime);
    const double t = lastTime;
    double t1 = 0.0;
    double t2 = 0.0;
    if (const auto share = CheckedDivide(markers.startMarkerLeft - markers.chartLeft, markers.chartWidth))
        t1 = t * *share;
    if (const auto share = CheckedDivide(markers.endMarkerLeft - markers.chartLeft, markers.chartWidth))
        t2 = t * *share;

    // The marker positions in the file's own units, in order.
    double a = t1 * rate;
    double b = t2 * rate;
    if (b < a)
        std::swap(a, b);

    // One interval per pulse but the last. The running position p is the
    // position just after the previous interval; an interval is written when
    // it lies strictly between the markers.
    uint64_t dataBytes = 0;
    double p = 0.0;
    const double lastIndex = static_cast<double>(state.lastPulse) - 1.0;
    for (double i = 1.0; i <= lastIndex; i += 1.0) {
        float rpm = 0.0f;
        if (!ElementAt(state.pulseRpm, i, rpm) || !(rpm > 0.0f) || !(30.0 / rpm <= kLongestInterval))
            continue;
        // The WAV's length is kept in single precision, the ".dig" one is not.
        const double length = wav ? static_cast<double>(static_cast<float>(rate * 30.0 / rpm)) : rate * 30.0 / rpm;
        p += 1.0;
        if (a < p && p < b) {
            if (wav) {
                const uint64_t zeros = static_cast<uint64_t>(RoundHalfEven(length));
                if (dataBytes + zeros + 2 <= kMaxDataBytes) {
                    emit(zeros);
                    dataBytes += zeros + 2;
                }
            } else if (length < 256.0) {
                emit(static_cast<uint64_t>(RoundHalfEven(length)) % 256);
                dataBytes += 1;
            }
        }
        p += length + 1.0;
        if (progress && static_cast<long>(i) % kProgressStep == 0)
            progress(i / static_cast<double>(state.lastPulse));
    }
    return dataBytes;
}

bool EmitDigitalSample(const MeasurementState& state, const MarkerGeometry& markers, DigitalFormat format,
                       const ByteSink& sink, const ProgressFn& progress)
{
    // The header carries the data size, so count first (a cheap pass over the
    // pulses), then write.
    const uint64_t dataBytes = ForEachWrittenInterval(state, markers, format, {}, [](uint64_t) {});
    uint8_t header[kHeaderSize];
    WriteHeader(header, format, static_cast<uint32_t>(dataBytes));
    if (!sink(header, sizeof header))
        return false;

    std::vector<uint8_t> buffer;
    buffer.reserve(1 << 16);
    bool ok = true;
    auto flush = [&] {
        ok = ok && sink(buffer.data(), buffer.size());
        buffer.clear();
    };
    const bool wav = format == DigitalFormat::Wav;
    ForEachWrittenInterval(state, markers, format, progress, [&](uint64_t value) {
        if (!ok)
            return;
        if (wav) {
            for (uint64_t left = value; left > 0;) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(left, buffer.capacity() - buffer.size()));
                buffer.insert(buffer.end(), n, uint8_t{128});
                left -= n;
                if (buffer.size() == buffer.capacity())
                    flush();
            }
            buffer.push_back(255);
            buffer.push_back(0);
        } else {
            buffer.push_back(static_cast<uint8_t>(value));
        }
        if (buffer.size() + 2 >= buffer.capacity())
            flush();
    });
    flush();
    return ok;
}

}  // namespace

std::vector<uint8_t> BuildDigitalSample(const MeasurementState& state, const MarkerGeometry& markers,
                                        DigitalFormat format, const ProgressFn& progress)
{
    std::vector<uint8_t> out;
    EmitDigitalSample(state, markers, format, [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
        return true;
    }, progress);
    return out;
}

bool WriteDigitalSample(const MeasurementState& state, const MarkerGeometry& markers, DigitalFormat format,
                        Message& error, const ProgressFn& progress)
{
    return WriteFileSafely(
        DigitalFileName(state.recordingPath, format),
        [&](const ByteSink& sink) { return EmitDigitalSample(state, markers, format, sink, progress); }, error);
}

}  // namespace ventrolla
