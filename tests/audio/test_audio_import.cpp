// Importing audio files: every kind libsndfile reads becomes the ordinary
// 16-bit recording the loader takes, resampling keeps the pulses' timing,
// the channel with the pulses is found, and a file that cannot be imported
// gets a message naming it and the reason.

#include "SoundFixtures.h"

#include "analysis/Analysis.h"
#include "analysis/PulseDetector.h"
#include "audio/AudioImport.h"
#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "measurement/RecordingLoader.h"
#include "power/Recompute.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ventrolla {
namespace {

using test::PulseRun;
using test::TempDir;
using test::WriteSound;

std::vector<int16_t> Samples(const std::vector<uint8_t>& wav)
{
    std::vector<int16_t> s((wav.size() - kWavHeaderBytes) / 2);
    std::memcpy(s.data(), wav.data() + kWavHeaderBytes, s.size() * 2);
    return s;
}

// The imported bytes taken by the loader's road, and the pulses found.
MeasurementState Detected(const std::vector<uint8_t>& wav, const DetectorSettings& settings = {})
{
    MeasurementState state;
    const RecordingFormat format = ReadFormat(wav.data());
    EXPECT_TRUE(IsAcceptedFormat(format));
    state.sampleStore = ConvertToInternal(wav, format);
    ResetPulseLists(state);
    DetectPulses(state, settings);
    return state;
}

ImportedAudio Import(const std::string& path, int channel = 0)
{
    ImportOptions options;
    options.channel = channel;
    return ImportAudio(path, options);
}

// The centre of the spike near `expected` (in samples at 44,100 Hz).
double Centroid(const std::vector<int16_t>& s, double expected)
{
    double sum = 0, weighted = 0;
    const auto c = static_cast<long>(std::lround(expected));
    for (long i = c - 30; i <= c + 30; ++i) {
        if (i < 0 || i >= static_cast<long>(s.size()))
            continue;
        const double v = std::max(0, static_cast<int>(s[static_cast<size_t>(i)]));
        sum += v;
        weighted += v * static_cast<double>(i);
    }
    return sum > 0 ? weighted / sum : -1;
}

TEST(AudioImport, ResamplingKeepsThePulsesTimingAndTheResults)
{
    TempDir dir;
    const PulseRun run;
    ASSERT_TRUE(WriteSound(dir.File("48k.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1, run.Render(48000)));
    ASSERT_TRUE(WriteSound(dir.File("44k.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, run.Render(44100)));
    const ImportedAudio a = Import(dir.File("48k.wav"));
    const ImportedAudio b = Import(dir.File("44k.wav"));
    ASSERT_EQ(a.status, ImportStatus::Imported) << a.message;
    ASSERT_EQ(b.status, ImportStatus::Imported) << b.message;
    EXPECT_EQ(a.sourceRate, 48000);
    EXPECT_NEAR(static_cast<double>(a.wav.size()), static_cast<double>(b.wav.size()), 4.0);

    // Each spike's centre, to a fraction of a sample, where the run put it.
    const std::vector<int16_t> sa = Samples(a.wav);
    const std::vector<int16_t> sb = Samples(b.wav);
    double worst = 0;
    for (const double t : run.PulseTimes()) {
        const double truth = t * 44100.0;
        worst = std::max({worst, std::fabs(Centroid(sa, truth) - truth), std::fabs(Centroid(sb, truth) - truth),
                          std::fabs(Centroid(sa, truth) - Centroid(sb, truth))});
    }
    EXPECT_LT(worst, 0.02) << "samples";

    // The detector finds the same pulses (a threshold crossing may move by one sample).
    MeasurementState da = Detected(a.wav);
    MeasurementState db = Detected(b.wav);
    ASSERT_EQ(da.pulseCount, db.pulseCount);
    EXPECT_EQ(da.pulseCount, static_cast<int>(run.PulseTimes().size()));
    int moved = 0;
    for (size_t i = 1; i < da.pulsePos.size(); ++i) {
        EXPECT_LE(std::fabs(da.pulsePos[i] - db.pulsePos[i]), 1.0f) << "pulse " << i;
        moved += da.pulsePos[i] != db.pulsePos[i];
    }
    EXPECT_LE(moved, da.pulseCount / 100) << "pulses one sample apart";

    // And the whole calculation gives the same maxima.
    auto maxima = [](MeasurementState& s) {
        s.recordingPath = "run.wav";
        EXPECT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::Analysed);
        CurveInputs curve;
        EXPECT_TRUE(RecomputeAll(s, curve, VehicleInputs{}));
        return std::array<int, 4>{s.maxPower, s.maxPowerRpm, s.maxTorque, s.maxTorqueRpm};
    };
    const auto ma = maxima(da);
    const auto mb = maxima(db);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(ma[i], mb[i], std::max(1.0, 0.005 * mb[i])) << "maximum " << i;
    EXPECT_GT(mb[0], 0);
}

struct Kind {
    const char* name;
    int format;
    int rate;
    int channels;
    bool lossy;
};

TEST(AudioImport, EveryKindLibsndfileReadsBecomesTheSameRecording)
{
    const Kind kinds[] = {
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050, 1, false},
        {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, false},
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 1, false},
        {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 44100, 2, false},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32000, 1, false},
        {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 1, false},
        {"extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 48000, 2, false},
        {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1, false},
        {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 88200, 2, false},
        {"c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 11025, 1, false},
        {"d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, true},
        {"e.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 48000, 1, true},
    };
    TempDir dir;
    PulseRun run;
    run.seconds = 1.5;
    const size_t expectedPulses = run.PulseTimes().size();
    // The pulses of the same run written as the loader's own 16-bit 44,100 Hz mono.
    ASSERT_TRUE(WriteSound(dir.File("reference.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, run.Render(44100)));
    const MeasurementState reference = Detected(test::ReadBytes(dir.File("reference.wav")));
    ASSERT_EQ(static_cast<size_t>(reference.pulseCount), expectedPulses);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::vector<std::vector<float>> channels(static_cast<size_t>(k.channels), run.Render(k.rate));
        for (size_t c = 1; c < channels.size(); ++c)
            channels[c] = test::Noise(channels[0].size(), 0.01f, static_cast<unsigned>(c));
        if (!WriteSound(dir.File(k.name), k.format, k.rate, k.channels, test::Interleave(channels))) {
            ASSERT_TRUE(k.lossy) << "libsndfile cannot write it";
            continue;  // MP3 writing where Debian's libsndfile lacks the encoder
        }
        const ImportedAudio imported = Import(dir.File(k.name));
        ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.message;
        EXPECT_EQ(imported.sourceRate, k.rate);
        EXPECT_EQ(imported.channel, 1);
        const double expectedLength = run.seconds * 44100.0;
        const double length = static_cast<double>(imported.wav.size() - kWavHeaderBytes) / 2;
        if (!k.lossy)
            EXPECT_NEAR(length, expectedLength, 2.0);
        else
            EXPECT_NEAR(length, expectedLength, 0.1 * 44100);  // codec padding
        const MeasurementState found = Detected(imported.wav);
        EXPECT_EQ(static_cast<size_t>(found.pulseCount), expectedPulses);
        if (!k.lossy && found.pulseCount == reference.pulseCount) {
            for (size_t i = 1; i < found.pulsePos.size(); ++i)
                ASSERT_LE(std::fabs(found.pulsePos[i] - reference.pulsePos[i]), 1.0f) << "pulse " << i;
        }
    }
}

// A WAV with JUNK, fact and LIST chunks around its format and data, as
// recorders write them; the loader would take the chunks for samples.
std::vector<uint8_t> ChunkyWav(const std::vector<int16_t>& samples, int rate)
{
    std::vector<uint8_t> body;
    auto tag = [&](const char* t) { body.insert(body.end(), t, t + 4); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { body.push_back(static_cast<uint8_t>(v)); body.push_back(static_cast<uint8_t>(v >> 8)); };
    tag("WAVE");
    tag("JUNK"); u32(28); body.insert(body.end(), 28, 0);
    tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate) * 2); u16(2); u16(16);
    tag("fact"); u32(4); u32(static_cast<uint32_t>(samples.size()));
    const char info[] = "INFOISFT\x0a\0\0\0recorder\0\0";
    tag("LIST"); u32(sizeof info - 1); body.insert(body.end(), info, info + sizeof info - 1);
    tag("data"); u32(static_cast<uint32_t>(samples.size() * 2));
    for (const int16_t s : samples) u16(static_cast<uint16_t>(s));
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    const auto size = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(AudioImport, WavWithFurtherChunksKeepsOnlyItsSamples)
{
    TempDir dir;
    PulseRun run;
    run.seconds = 1.0;
    const std::vector<float> signal = run.Render(44100);
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = FullScaleToPcm16(signal[i]);
    test::WriteBytes(dir.File("chunks.wav"), ChunkyWav(pcm, 44100));
    const ImportedAudio imported = Import(dir.File("chunks.wav"));
    ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.message;
    // 44,100 Hz 16-bit mono: the samples come through unchanged.
    EXPECT_EQ(Samples(imported.wav), pcm);
    EXPECT_EQ(static_cast<size_t>(Detected(imported.wav).pulseCount), run.PulseTimes().size());
}

TEST(AudioImport, FullScaleIsScaledRoundedAndClipped)
{
    TempDir dir;
    const std::vector<float> values = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 1.0f / 65536, 3.0f / 65536};
    ASSERT_TRUE(WriteSound(dir.File("f.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, values));
    const ImportedAudio imported = Import(dir.File("f.wav"));
    ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.message;
    EXPECT_EQ(Samples(imported.wav), (std::vector<int16_t>{0, 16384, -16384, 32767, -32768, 32767, -32768, 0, 2}));
}

TEST(AudioImport, TheChannelWithThePulsesIsChosen)
{
    TempDir dir;
    PulseRun run;
    run.seconds = 1.0;
    const std::vector<float> pulses = run.Render(48000);
    const size_t n = pulses.size();
    const std::vector<float> silence(n, 0.0f);
    // A float file may hold infinities: a step to one is the largest step there is.
    std::vector<float> silenceWithInfinity = silence;
    silenceWithInfinity[n / 2] = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<std::vector<float>> channels;
        int asked;
        int taken;
    };
    const Case cases[] = {
        {"pulses left, noise right", {pulses, test::Noise(n, 0.05f, 1)}, 0, 1},
        {"noise left, pulses right", {test::Noise(n, 0.05f, 2), pulses}, 0, 2},
        {"loud noise left, pulses right", {test::Noise(n, 0.3f, 3), pulses}, 0, 2},
        {"silence left, pulses right", {silence, pulses}, 0, 2},
        {"an infinity in the silent left, pulses right", {silenceWithInfinity, pulses}, 0, 2},
        {"tone left, pulses right", {test::Tone(n, 48000, 440, 0.9f), pulses}, 0, 2},
        {"four channels, pulses third", {silence, test::Noise(n, 0.1f, 4), pulses, test::Tone(n, 48000, 50, 0.5f)}, 0, 3},
        {"asked for the left", {silence, pulses}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("c.wav");
        ASSERT_TRUE(WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, static_cast<int>(c.channels.size()),
                               test::Interleave(c.channels)));
        const ImportedAudio imported = Import(path, c.asked);
        ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.message;
        EXPECT_EQ(imported.channel, c.taken);
        const bool pulsesTaken = c.channels[static_cast<size_t>(c.taken - 1)] == pulses;
        EXPECT_EQ(static_cast<size_t>(Detected(imported.wav).pulseCount), pulsesTaken ? run.PulseTimes().size() : 0);
    }
}

TEST(AudioImport, AFileThatCannotBeImportedIsNamedWithTheReason)
{
    TempDir dir;
    test::WriteBytes(dir.File("notes.txt"), std::vector<uint8_t>(2000, 'x'));
    ASSERT_TRUE(WriteSound(dir.File("slow.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6000, 1, std::vector<float>(600)));
    ASSERT_TRUE(WriteSound(dir.File("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, std::vector<float>(800)));
    ::mkdir(dir.File("folder.wav").c_str(), 0755);
    struct Case {
        std::string file;
        int channel;
        ImportStatus status;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.flac", 0, ImportStatus::Unreadable, std::strerror(ENOENT)},
        {"folder.wav", 0, ImportStatus::Unreadable, std::string(kNotAPlainFile)},
        {"notes.txt", 0, ImportStatus::Unsupported, "Format not recognised"},
        {"slow.wav", 0, ImportStatus::Unsupported, std::string(kRateTooLow)},
        {"stereo.wav", 3, ImportStatus::Unsupported, std::string(kNoSuchChannel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportedAudio imported = Import(dir.File(c.file), c.channel);
        EXPECT_EQ(imported.status, c.status);
        EXPECT_TRUE(imported.wav.empty());
        EXPECT_NE(imported.message.Text().find(std::string(kCannotImportFile) + " \"" + dir.File(c.file) + "\""),
                  std::string::npos) << imported.message;
        EXPECT_NE(imported.message.Text().find(c.reason), std::string::npos) << imported.message;
    }
    // In the user's language: the program's phrases translated, the path kept.
    const ImportedAudio english = ImportAudio(dir.File("slow.wav"), {});
    EXPECT_EQ(english.message.Shown([](std::string_view t) { return "<" + std::string(t) + ">"; }), "<" + std::string(kCannotImportFile) + "> \"" + dir.File("slow.wav") + "\": <" +
                                   std::string(kRateTooLow) + ">");
}

}  // namespace
}  // namespace ventrolla
