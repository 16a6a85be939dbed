#include "measurement/DigitalSampleWriter.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ventrolla {
namespace {

// A run of `speeds` (index 0 is the placeholder) with one pulse every
// 30 / speed seconds, as an analysis leaves it.
MeasurementState MakeRun(const std::vector<float>& speeds)
{
    MeasurementState s;
    s.recordingPath = "/nonexistent/run.wav";
    s.pulseRpm = speeds;
    s.pulseTime.assign(speeds.size(), 0.0f);
    double t = 0.0;
    for (size_t i = 1; i < speeds.size(); ++i) {
        t += speeds[i] > 0 ? 30.0 / speeds[i] : 0.01;
        s.pulseTime[i] = static_cast<float>(t);
    }
    s.pulseCount = static_cast<int>(speeds.size());
    s.lastPulse = static_cast<float>(s.pulseCount - 1);
    return s;
}

std::vector<float> Constant(int pulses, float rpm)
{
    std::vector<float> v(static_cast<size_t>(pulses), rpm);
    v[0] = 0.0f;
    return v;
}

// Markers at the chart's edges and beyond: everything is enclosed.
const MarkerGeometry kEverything{0.0, 9000.0, 405.0, 7620.0};

std::vector<uint8_t> Data(const std::vector<uint8_t>& file)
{
    return std::vector<uint8_t>(file.begin() + 44, file.end());
}

TEST(DigitalSampleWriter, HeadersAreExact)
{
    const auto run = MakeRun(Constant(4, 3000.0f));  // writes intervals 1 and 2
    const auto wav = BuildDigitalSample(run, kEverything, DigitalFormat::Wav);
    const auto dig = BuildDigitalSample(run, kEverything, DigitalFormat::Dig);
    const uint32_t wavData = 2 * (441 + 2);
    ASSERT_EQ(wav.size(), 44 + wavData);
    ASSERT_EQ(dig.size(), 44u + 2);

    const std::vector<uint8_t> wavHeader = {
        'R', 'I', 'F', 'F', (36 + wavData) & 0xFF, (36 + wavData) >> 8, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0,
        'd', 'a', 't', 'a', wavData & 0xFF, wavData >> 8, 0, 0};
    const std::vector<uint8_t> digHeader = {
        'D', 'I', 'G', 'I', 0xD6, 0x77, 0x03, 0x00, 'D', 'I', 'G', 's', 'a', 'm', 'p', ' ',
        16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x44, 0xAC, 0, 0, 1, 0, 8, 0,
        'd', 'a', 't', 'a', 0xB2, 0x77, 0x03, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(wav.begin(), wav.begin() + 44), wavHeader);
    EXPECT_EQ(std::vector<uint8_t>(dig.begin(), dig.begin() + 44), digHeader);
}

TEST(DigitalSampleWriter, OneSpikeOrOneBytePerInterval)
{
    const auto run = MakeRun(Constant(6, 3000.0f));
    std::vector<uint8_t> interval(441, 128);
    interval.push_back(255);
    interval.push_back(0);
    std::vector<uint8_t> expected;
    for (int i = 1; i <= 4; ++i)  // the last pulse is not written
        expected.insert(expected.end(), interval.begin(), interval.end());
    EXPECT_EQ(Data(BuildDigitalSample(run, kEverything, DigitalFormat::Wav)), expected);
    EXPECT_EQ(Data(BuildDigitalSample(run, kEverything, DigitalFormat::Dig)), (std::vector<uint8_t>{82, 82, 82, 82}));
}

TEST(DigitalSampleWriter, SlowIntervalsDoNotFitADigByte)
{
    // 960 rev/min is exactly 256 units: left out; 961 is 255.73: written as 0.
    const auto run = MakeRun({0.0f, 3000.0f, 960.0f, 961.0f, 2000.0f, 3000.0f});
    EXPECT_EQ(Data(BuildDigitalSample(run, kEverything, DigitalFormat::Dig)), (std::vector<uint8_t>{82, 0, 123}));
}

TEST(DigitalSampleWriter, OnlyTheStretchBetweenTheMarkersIsWritten)
{
    const auto run = MakeRun(Constant(101, 3000.0f));  // 100 intervals of 10 ms: T = 1 s
    const auto count = [&](double left1, double left2, DigitalFormat format) {
        return Data(BuildDigitalSample(run, {left1, left2, 405.0, 7620.0}, format)).size();
    };
    // The running position moves by L + 2 per interval in both files' units:
    // 443 samples of the WAV, 83.92 units of 1/8192 s of the ".dig" file.
    const double wholeChart = 405.0 + 7620.0, middle = 405.0 + 3810.0;
    EXPECT_EQ(count(405.0, wholeChart, DigitalFormat::Wav), 99u * 443);  // every interval but the last
    EXPECT_EQ(count(405.0, wholeChart, DigitalFormat::Dig), 98u);        // 1 + 98 × 83.92 > 8192
    EXPECT_EQ(count(3000.0, 3000.0, DigitalFormat::Wav), 0u);            // markers together: header only
    EXPECT_EQ(count(3000.0, 3000.0, DigitalFormat::Dig), 0u);
    EXPECT_EQ(count(405.0, middle, DigitalFormat::Wav), 50u * 443);       // 1 + 49 × 443 < 22050
    EXPECT_EQ(count(405.0, middle, DigitalFormat::Dig), 49u);             // 1 + 48 × 83.92 < 4096
    // Swapped markers: the same stretch.
    EXPECT_EQ(count(middle, 405.0, DigitalFormat::Wav), 50u * 443);
    EXPECT_EQ(count(middle, 405.0, DigitalFormat::Dig), 49u);
}

TEST(DigitalSampleWriter, SpeedsWithoutALengthAreLeftOut)
{
    // The analysis stores 0 when the pulses-per-revolution box holds no number;
    // a negative box gives negative speeds. Neither may hang or grow the file.
    for (float rpm : {0.0f, -3000.0f, 0.1f}) {
        const auto run = MakeRun(Constant(1000, rpm));
        for (auto format : {DigitalFormat::Wav, DigitalFormat::Dig})
            EXPECT_EQ(BuildDigitalSample(run, kEverything, format).size(), 44u) << rpm;
    }
    // Mixed: only the measurable intervals are written.
    const auto run = MakeRun({0.0f, 3000.0f, 0.0f, 3000.0f, 3000.0f});
    EXPECT_EQ(Data(BuildDigitalSample(run, kEverything, DigitalFormat::Dig)), (std::vector<uint8_t>{82, 82}));
}

TEST(DigitalSampleWriter, ListsThatNoLongerMatchAreReadSafely)
{
    // After an analysis with too few pulses lastPulse holds the rest-sample count
    // while the lists are short.
    auto run = MakeRun(Constant(5, 3000.0f));
    run.lastPulse = 60.0f;
    for (auto format : {DigitalFormat::Wav, DigitalFormat::Dig})
        EXPECT_EQ(BuildDigitalSample(run, kEverything, format).size(), 44u);
}

TEST(DigitalSampleWriter, WritesBesideTheRecordingAndKeepsTheOldFileOnFailure)
{
    test::TempDir dir;
    auto run = MakeRun(Constant(6, 3000.0f));
    run.recordingPath = dir.File("run.wav");
    Message error;
    ASSERT_TRUE(WriteDigitalSample(run, kEverything, DigitalFormat::Dig, error)) << error;
    EXPECT_EQ(test::ReadBytes(dir.File("run.wav_digi.dig")).size(), 48u);
    ASSERT_TRUE(WriteDigitalSample(run, kEverything, DigitalFormat::Wav, error)) << error;
    EXPECT_EQ(test::ReadBytes(dir.File("run.wav_digi.wav")).size(), 44u + 4 * 443);

    // A folder in the way of the output: a clear failure naming the file, nothing left behind.
    std::filesystem::create_directory(dir.File("other.wav_digi.dig"));
    run.recordingPath = dir.File("other.wav");
    EXPECT_FALSE(WriteDigitalSample(run, kEverything, DigitalFormat::Dig, error));
    EXPECT_NE(error.Text().find("other.wav_digi.dig"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("other.wav_digi.dig")));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 3u);  // the two outputs and the folder: no temporary file left
}

}  // namespace
}  // namespace ventrolla
