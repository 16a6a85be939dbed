#include "app/capture/Capture.h"

#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"

#include <algorithm>
#include <cmath>

namespace ventrolla {

namespace {

constexpr float kFullScale = 32767.0f / 32768.0f;

// The device fell silent or went away: what was recorded is kept.
Message DeviceLostMessage(const std::string& path)
{
    return FileMessage(kRecordingStopped, path, kDeviceLost).Literal("; ").Phrase(kRecordingKept);
}

}  // namespace

Capture::Capture(std::unique_ptr<AudioInput> input, QObject* parent) : QObject(parent), input_(std::move(input))
{
    trace_.assign(kTraceSamples, 128);
    watchdog_.setInterval(500);
    connect(&watchdog_, &QTimer::timeout, this, [this] { CheckDevice(); });
}

Capture::~Capture()
{
    if (recording_) {
        Message ignored;
        Stop(ignored);
    }
}

bool Capture::Start(const CaptureSettings& settings, Message& error)
{
    startFailure_ = StartFailure::Device;
    if (recording_ || !input_) {
        error = Message().Phrase(kDeviceCannotStart);
        return false;
    }
    settings_ = settings;
    reason_ = StopReason::None;
    stopMessage_.clear();
    stopping_ = false;
    const double seconds = std::isfinite(settings.maxSeconds) && settings.maxSeconds > 0 ? settings.maxSeconds : 0.0;
    maxSamples_ = std::min<uint64_t>(static_cast<uint64_t>(std::llround(seconds * kInternalRate)), kMaxRecordingSamples);
    if (settings.maxSeconds > static_cast<double>(kMaxRecordingSamples) / kInternalRate)
        maxSamples_ = kMaxRecordingSamples;

    if (!recorder_.Open(settings.path, error)) {
        startFailure_ = StartFailure::File;
        return false;
    }
    std::string reason;
    if (!input_->Start([this](const char* data, size_t bytes) { Deliver(data, bytes); },
                       [this] {
                           StopBySelf(StopReason::DeviceLost, DeviceLostMessage(settings_.path));
                       },
                       reason)) {
        recorder_.Abandon();
        error = Message().Phrase(kDeviceCannotStart).Literal(reason.empty() ? "" : ": " + reason);
        return false;
    }
    startFailure_ = StartFailure::None;
    format_ = input_->Format();
    // A device that gives fewer channels than asked for: its last channel is taken.
    settings_.channel = std::clamp(settings_.channel, 1, std::max(1, format_.channels));
    resampler_ = std::make_unique<Resampler>(format_.rate, kInternalRate, ResampleQuality::High);
    detector_.SetSettings(settings.detector);
    detector_.Reset();
    partial_.clear();
    std::fill(trace_.begin(), trace_.end(), uint8_t{128});
    traceNext_ = 0;
    traceFilled_ = 0;
    peak_ = 0;
    clipped_ = false;
    recording_ = true;
    sinceData_.start();
    watchdog_.start();
    if (maxSamples_ == 0)
        StopBySelf(StopReason::MaximumLength, FileMessage(kRecordingStopped, settings_.path, kMaximumLengthReached));
    return true;
}

void Capture::Deliver(const char* data, size_t bytes)
{
    if (!recording_ || stopping_ || bytes == 0)
        return;
    sinceData_.restart();
    const size_t frameBytes = static_cast<size_t>(format_.BytesPerFrame());
    const size_t sampleBytes = static_cast<size_t>(format_.BytesPerSample());
    const size_t offset = static_cast<size_t>(settings_.channel - 1) * sampleBytes;
    partial_.insert(partial_.end(), data, data + bytes);
    const size_t frames = partial_.size() / frameBytes;
    mono_.resize(frames);
    // The largest value of the input's format (8-bit samples reach 127/128).
    const float top = format_.sample == SampleKind::UInt8 ? 127.0f / 128.0f : kFullScale;
    for (size_t f = 0; f < frames; ++f) {
        const float v = FullScaleSample(partial_.data() + f * frameBytes + offset, format_.sample);
        clipped_ = clipped_ || std::fabs(v) >= top;
        mono_[f] = v;
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
    if (resampler_)
        resampler_->Process(mono_.data(), mono_.size(), converted_);
    Consume(converted_);
}

void Capture::Consume(std::vector<float>& samples)
{
    const uint64_t written = recorder_.SamplesWritten();
    const size_t room = static_cast<size_t>(std::min<uint64_t>(samples.size(), maxSamples_ - std::min(maxSamples_, written)));
    pcm_.resize(room);
    internal_.resize(room);
    for (size_t i = 0; i < room; ++i) {
        const int16_t v = FullScaleToPcm16(samples[i]);
        pcm_[i] = v;
        internal_[i] = Pcm16ToInternal(v);
        const float magnitude = std::fabs(static_cast<float>(v)) / 32768.0f;
        peak_ = std::max(peak_, magnitude);
        clipped_ = clipped_ || v >= 32767 || v <= -32768;
    }
    samples.clear();
    Message error;
    const bool ok = room == 0 || recorder_.Append(pcm_.data(), room, error);
    // The detector and the trace see exactly what the file holds.
    const size_t kept = static_cast<size_t>(recorder_.SamplesWritten() - written);
    detector_.Feed(internal_.data(), kept);
    for (size_t i = 0; i < kept; ++i) {
        trace_[traceNext_] = internal_[i];
        traceNext_ = (traceNext_ + 1) % trace_.size();
    }
    traceFilled_ = std::min(trace_.size(), traceFilled_ + kept);
    if (!ok)
        StopBySelf(StopReason::WriteFailed, error.Literal("; ").Phrase(kRecordingKept));
    else if (recorder_.SamplesWritten() >= maxSamples_)
        StopBySelf(StopReason::MaximumLength, FileMessage(kRecordingStopped, settings_.path, kMaximumLengthReached));
}

void Capture::StopBySelf(StopReason reason, const Message& message)
{
    if (!recording_ || stopping_)
        return;
    stopping_ = true;
    reason_ = reason;
    stopMessage_ = message;
    // Finished once the input's signal that brought us here has returned.
    QTimer::singleShot(0, this, [this] { FinishBySelf(); });
}

void Capture::FinishBySelf()
{
    if (!recording_)
        return;
    Message error;
    if (!Stop(error)) {
        if (!stopMessage_.empty())
            stopMessage_.Literal("; ");
        stopMessage_.Append(error);
    }
    emit stopped();
}

bool Capture::Stop(Message& error)
{
    if (!recording_) {
        error.clear();
        return true;
    }
    watchdog_.stop();
    input_->Stop();  // delivers what it still holds
    stopping_ = true;
    if (resampler_ && reason_ != StopReason::MaximumLength && reason_ != StopReason::WriteFailed) {
        resampler_->Flush(converted_);
        Consume(converted_);
    }
    converted_.clear();
    recording_ = false;
    if (reason_ == StopReason::None)
        reason_ = StopReason::ByUser;
    return recorder_.Finish(error);
}

void Capture::CheckDevice()
{
    if (recording_ && !stopping_ && sinceData_.elapsed() > kSilentDeviceMs)
        StopBySelf(StopReason::DeviceLost, DeviceLostMessage(settings_.path));
}

double Capture::ElapsedSeconds() const
{
    return static_cast<double>(recorder_.SamplesWritten()) / kInternalRate;
}

LevelReading Capture::TakeLevel()
{
    const LevelReading reading{peak_, clipped_};
    peak_ = 0;
    clipped_ = false;
    return reading;
}

std::vector<uint8_t> Capture::Trace(size_t samples) const
{
    const size_t n = std::min({samples, traceFilled_, trace_.size()});
    std::vector<uint8_t> out(n);
    size_t from = (traceNext_ + trace_.size() - n) % trace_.size();
    for (size_t i = 0; i < n; ++i) {
        out[i] = trace_[from];
        from = (from + 1) % trace_.size();
    }
    return out;
}

}  // namespace ventrolla
