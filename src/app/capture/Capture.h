#pragma once
// A recording from a sound card as it runs: the input's buffers (any rate,
// sample format and channel count; one channel taken) become 44,100 Hz
// 16-bit samples, written as they come to the recording's file (WavRecorder),
// fed to the on-the-fly detector for the live engine speed and to the level
// meter, and kept for the last second as the live trace. Everything runs on
// the thread that owns the capture (the input's buffers arrive as its
// signals there). A full disk, a lost device or the maximum length stops the
// recording by itself: the file keeps all captured so far as a valid WAV,
// and `stopped` says why.

#include "analysis/PulseDetector.h"
#include "app/capture/AudioInput.h"
#include "audio/LiveDetector.h"
#include "audio/Resampler.h"
#include "audio/WavRecorder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace ventrolla {

struct CaptureSettings {
    std::string path;          // the recording's file
    int channel = 1;           // the input channel taken, from 1
    double maxSeconds = 3600;  // at most the hour the loader takes
    DetectorSettings detector;
};

enum class StopReason {
    None,
    ByUser,         // Stop was called
    MaximumLength,  // the maximum length was reached
    WriteFailed,    // the disk is full or the file cannot be written
    DeviceLost,     // the device stopped delivering
};

// Why Start failed: the file or the device.
enum class StartFailure {
    None,
    File,    // the recording's file cannot be written
    Device,  // the input cannot start (kDeviceCannotStart)
};

struct LevelReading {
    float peak = 0;        // the largest magnitude since the last reading, 0 .. 1
    bool clipped = false;  // a sample at full scale since the last reading
};

class Capture : public QObject {
    Q_OBJECT
public:
    explicit Capture(std::unique_ptr<AudioInput> input, QObject* parent = nullptr);
    ~Capture() override;

    // Opens the file and starts the input. False with a message (naming the
    // file or the device) when either cannot start; nothing is left behind.
    bool Start(const CaptureSettings& settings, Message& error);
    // After a failed Start: which of the two could not start.
    StartFailure StartFailed() const { return startFailure_; }

    // Stops the input and finishes the file. False with a message when the
    // file could not be finished (or an earlier write failed).
    bool Stop(Message& error);

    bool IsRecording() const { return recording_; }
    StopReason Reason() const { return reason_; }
    // Why the recording stopped by itself (shown through Message::Shown).
    const Message& StopMessage() const { return stopMessage_; }
    const std::string& Path() const { return settings_.path; }
    InputFormat Format() const { return format_; }

    double ElapsedSeconds() const;
    uint64_t SamplesWritten() const { return recorder_.SamplesWritten(); }
    LevelReading TakeLevel();
    float CurrentRpm() const { return detector_.CurrentRpm(); }
    uint64_t PulseCount() const { return detector_.PulseCount(); }
    const LiveDetector& Detector() const { return detector_; }
    // New limits apply from the next buffer.
    void SetDetectorSettings(const DetectorSettings& settings) { detector_.SetSettings(settings); }

    // The latest `samples` internal 8-bit samples (zero line 128), oldest first;
    // fewer at the start of a recording. At most kTraceSamples are kept.
    static constexpr size_t kTraceSamples = 44100;
    std::vector<uint8_t> Trace(size_t samples = kTraceSamples) const;

    // A buffer of the input, in its format. Public so a test's input can be
    // driven by hand; the input calls it for every buffer.
    void Deliver(const char* data, size_t bytes);

    // A device silent this long while recording counts as lost.
    static constexpr int kSilentDeviceMs = 3000;

signals:
    // The recording stopped by itself (see Reason and StopMessage); the file is finished.
    void stopped();

private:
    void Consume(std::vector<float>& samples);
    void StopBySelf(StopReason reason, const Message& message);
    void FinishBySelf();
    void CheckDevice();

    std::unique_ptr<AudioInput> input_;
    CaptureSettings settings_;
    InputFormat format_;
    std::unique_ptr<Resampler> resampler_;
    WavRecorder recorder_;
    LiveDetector detector_;
    bool recording_ = false;
    bool stopping_ = false;
    StopReason reason_ = StopReason::None;
    Message stopMessage_;
    StartFailure startFailure_ = StartFailure::None;
    uint64_t maxSamples_ = 0;

    std::vector<uint8_t> partial_;  // bytes of an incomplete frame
    std::vector<float> mono_;
    std::vector<float> converted_;
    std::vector<int16_t> pcm_;
    std::vector<uint8_t> internal_;
    std::vector<uint8_t> trace_;  // ring of the latest internal samples
    size_t traceNext_ = 0;
    size_t traceFilled_ = 0;
    float peak_ = 0;
    bool clipped_ = false;

    QTimer watchdog_;
    QElapsedTimer sinceData_;
};

}  // namespace ventrolla
