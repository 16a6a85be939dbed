// The capture driven by a test's own input (no sound server): any input
// format becomes the recording's 44,100 Hz 16-bit file with exactly the
// pulses the live detector showed; the level meter, the trace; and a lost
// device, a full disk or the maximum length stop it with the file kept.

#include "SoundFixtures.h"

#include "analysis/PulseDetector.h"
#include "app/capture/Capture.h"
#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <random>

namespace ventrolla {
namespace {

using test::TempDir;

void EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "capture_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
    }
}

// An input the test feeds by hand.
class FakeInput : public AudioInput {
public:
    explicit FakeInput(InputFormat format) : format_(format) {}
    bool Start(DataFn onData, LostFn onLost, std::string&) override
    {
        onData_ = std::move(onData);
        onLost_ = std::move(onLost);
        return true;
    }
    void Stop() override { stopped_ = true; }
    InputFormat Format() const override { return format_; }

    void Push(const std::vector<uint8_t>& bytes, std::mt19937& random, size_t largest)
    {
        std::uniform_int_distribution<size_t> size(1, largest);
        for (size_t at = 0; at < bytes.size() && !stopped_;) {
            const size_t n = std::min(size(random), bytes.size() - at);
            onData_(reinterpret_cast<const char*>(bytes.data() + at), n);
            at += n;
        }
    }
    void Lose() { onLost_(); }

private:
    InputFormat format_;
    DataFn onData_;
    LostFn onLost_;
    bool stopped_ = false;
};

// Interleaved frames of `channels` in the input's sample format.
std::vector<uint8_t> Encode(const std::vector<std::vector<float>>& channels, SampleKind kind)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < channels[0].size(); ++i) {
        for (const auto& c : channels) {
            const float v = c[i];
            switch (kind) {
            case SampleKind::UInt8:
                out.push_back(static_cast<uint8_t>(std::clamp(std::lround(v * 128.0f) + 128, 0L, 255L)));
                break;
            case SampleKind::Int16: {
                const int16_t s = FullScaleToPcm16(v);
                out.insert(out.end(), reinterpret_cast<const uint8_t*>(&s), reinterpret_cast<const uint8_t*>(&s) + 2);
                break;
            }
            case SampleKind::Int32: {
                const auto s = static_cast<int32_t>(std::clamp(static_cast<double>(v) * 2147483648.0, -2147483648.0, 2147483647.0));
                out.insert(out.end(), reinterpret_cast<const uint8_t*>(&s), reinterpret_cast<const uint8_t*>(&s) + 4);
                break;
            }
            case SampleKind::Float:
                out.insert(out.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
                break;
            }
        }
    }
    return out;
}

std::vector<uint8_t> Loaded(const std::string& path)
{
    const LoadedRecording loaded = LoadRecording(path);
    EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message;
    EXPECT_EQ(loaded.format.bits, 16);
    EXPECT_EQ(loaded.format.rate, 44100);
    EXPECT_EQ(loaded.format.channels, 1);
    return loaded.sampleStore;
}

MeasurementState DetectedIn(const std::string& path)
{
    MeasurementState state;
    state.sampleStore = Loaded(path);
    ResetPulseLists(state);
    DetectPulses(state, DetectorSettings{});
    return state;
}

TEST(Capture, AnyInputFormatBecomesTheRecordingTheLiveDetectorSaw)
{
    EnsureApplication();
    struct Case {
        const char* name;
        InputFormat format;
        int channel;
    };
    const Case cases[] = {
        {"44,100 Hz 16-bit mono", {44100, 1, SampleKind::Int16}, 1},
        {"48,000 Hz float stereo, right", {48000, 2, SampleKind::Float}, 2},
        {"22,050 Hz 8-bit mono", {22050, 1, SampleKind::UInt8}, 1},
        {"96,000 Hz 32-bit stereo, left", {96000, 2, SampleKind::Int32}, 1},
    };
    test::PulseRun run;
    run.seconds = 1.5;
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::vector<float>> channels(static_cast<size_t>(c.format.channels),
                                                 test::Noise(static_cast<size_t>(run.seconds * c.format.rate), 0.02f, 9));
        channels[static_cast<size_t>(c.channel - 1)] = run.Render(c.format.rate);
        auto input = std::make_unique<FakeInput>(c.format);
        FakeInput* fake = input.get();
        Capture capture(std::move(input));
        CaptureSettings settings;
        settings.path = dir.File("rec.wav");
        settings.channel = c.channel;
        Message error;
        ASSERT_TRUE(capture.Start(settings, error)) << error;
        const std::vector<uint8_t> bytes = Encode(channels, c.format.sample);
        fake->Push(bytes, random, 5000);  // buffers that split frames and samples
        ASSERT_TRUE(capture.Stop(error)) << error;
        EXPECT_EQ(capture.Reason(), StopReason::ByUser);

        EXPECT_NEAR(capture.ElapsedSeconds(), run.seconds, 2.0 / 44100);
        const MeasurementState found = DetectedIn(dir.File("rec.wav"));
        EXPECT_EQ(static_cast<size_t>(found.pulseCount), run.PulseTimes().size());
        ASSERT_EQ(capture.PulseCount(), static_cast<uint64_t>(found.pulseCount));
        const auto& live = capture.Detector().Pulses();
        for (size_t i = 0; i < live.size(); ++i)
            ASSERT_EQ(static_cast<float>(live[i].pos), found.pulsePos[i + 1]) << i;
        if (c.format.rate == 44100 && c.format.sample == SampleKind::Int16) {
            // Nothing to convert: the file holds the input's samples.
            const std::vector<uint8_t> file = test::ReadBytes(dir.File("rec.wav"));
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.begin() + kWavHeaderBytes, file.end()));
        }
    }
}

TEST(Capture, TheLevelMeterAndTheTraceShowTheLatestSignal)
{
    EnsureApplication();
    TempDir dir;
    auto input = std::make_unique<FakeInput>(InputFormat{44100, 1, SampleKind::Int16});
    FakeInput* fake = input.get();
    Capture capture(std::move(input));
    CaptureSettings settings;
    settings.path = dir.File("rec.wav");
    Message error;
    ASSERT_TRUE(capture.Start(settings, error)) << error;
    std::mt19937 random(3);
    std::vector<float> quiet(30000, 0.25f);
    fake->Push(Encode({quiet}, SampleKind::Int16), random, 900);
    LevelReading level = capture.TakeLevel();
    EXPECT_FLOAT_EQ(level.peak, 0.25f);
    EXPECT_FALSE(level.clipped);
    EXPECT_EQ(capture.Trace().size(), 30000u);  // less than a second so far

    std::vector<float> loud(30000, 0.5f);
    loud[100] = -1.0f;  // one sample at full scale
    for (size_t i = 29000; i < loud.size(); ++i)
        loud[i] = static_cast<float>(i - 29000) / 1000.0f * 0.5f;
    fake->Push(Encode({loud}, SampleKind::Int16), random, 900);
    level = capture.TakeLevel();
    EXPECT_FLOAT_EQ(level.peak, 1.0f);
    EXPECT_TRUE(level.clipped);
    level = capture.TakeLevel();  // each reading covers the time since the last
    EXPECT_FALSE(level.clipped);
    EXPECT_EQ(level.peak, 0.0f);

    const std::vector<uint8_t> trace = capture.Trace();
    ASSERT_EQ(trace.size(), Capture::kTraceSamples);
    EXPECT_EQ(trace.back(), Pcm16ToInternal(FullScaleToPcm16(loud.back())));
    EXPECT_EQ(trace[trace.size() - 1000], Pcm16ToInternal(FullScaleToPcm16(loud[29000])));
    EXPECT_EQ(trace.front(), Pcm16ToInternal(FullScaleToPcm16(0.25f)));  // still the first buffer's
    EXPECT_EQ(capture.Trace(10), std::vector<uint8_t>(trace.end() - 10, trace.end()));
    ASSERT_TRUE(capture.Stop(error)) << error;
}

// Waits (a while at most) for the capture to stop by itself.
bool WaitForStop(Capture& capture)
{
    QEventLoop loop;
    QObject::connect(&capture, &Capture::stopped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (capture.IsRecording())
        loop.exec();
    return !capture.IsRecording();
}

TEST(Capture, ALostDeviceAFullDiskOrTheMaximumLengthStopItAndKeepTheRecording)
{
    EnsureApplication();
    std::signal(SIGXFSZ, SIG_IGN);  // as the program does
    struct Case {
        const char* name;
        StopReason reason;
        double maxSeconds;
        uint64_t kept;  // samples in the file
        std::string_view phrase;
    };
    const Case cases[] = {
        {"device lost", StopReason::DeviceLost, 60, 44100, kDeviceLost},
        {"maximum length", StopReason::MaximumLength, 0.5, 22050, kMaximumLengthReached},
        {"disk full", StopReason::WriteFailed, 60, 30000, kRecordingKept},
    };
    test::PulseRun run;
    run.seconds = 1.0;
    const std::vector<float> signal = run.Render(44100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto input = std::make_unique<FakeInput>(InputFormat{44100, 1, SampleKind::Int16});
        FakeInput* fake = input.get();
        Capture capture(std::move(input));
        CaptureSettings settings;
        settings.path = dir.File("rec.wav");
        settings.maxSeconds = c.maxSeconds;
        Message error;
        ASSERT_TRUE(capture.Start(settings, error)) << error;
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        if (c.reason == StopReason::WriteFailed) {
            rlimit limit = previous;
            limit.rlim_cur = kWavHeaderBytes + 2 * c.kept;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::mt19937 random(1);
        fake->Push(Encode({signal}, SampleKind::Int16), random, 882);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        if (c.reason == StopReason::DeviceLost)
            fake->Lose();
        ASSERT_TRUE(WaitForStop(capture));
        EXPECT_EQ(capture.Reason(), c.reason);
        EXPECT_NE(capture.StopMessage().Text().find(std::string(c.phrase)), std::string::npos) << capture.StopMessage();
        EXPECT_NE(capture.StopMessage().Text().find(dir.File("rec.wav")), std::string::npos) << capture.StopMessage();
        const std::vector<uint8_t> store = Loaded(dir.File("rec.wav"));
        ASSERT_EQ(store.size(), kHeaderSize + c.kept);
        for (size_t i = 0; i < c.kept; ++i)
            ASSERT_EQ(store[kHeaderSize + i], Pcm16ToInternal(FullScaleToPcm16(signal[i]))) << i;
        Message ignored;
        EXPECT_TRUE(capture.Stop(ignored));  // nothing more to do
    }
}

}  // namespace
}  // namespace ventrolla
