// The capture's file: written as it comes through a temporary file, a valid
// WAV under the target's name at the end, also after a full disk.

#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "audio/WavRecorder.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace ventrolla {
namespace {

using test::TempDir;

std::vector<int16_t> Ramp(size_t n)
{
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(static_cast<int>(i * 37 % 65536) - 32768);
    return s;
}

// The samples of a file the loader accepts as 16-bit mono 44,100 Hz.
std::vector<int16_t> ReadBack(const std::string& path)
{
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    EXPECT_GE(bytes.size(), kWavHeaderBytes);
    const RecordingFormat format = ReadFormat(bytes.data());
    EXPECT_TRUE(IsAcceptedFormat(format));
    EXPECT_EQ(format.bits, 16);
    EXPECT_EQ(format.rate, 44100);
    EXPECT_EQ(bytes, [&] {  // the header describes the data exactly
        std::vector<uint8_t> expected = Wav16MonoHeader(bytes.size() - kWavHeaderBytes);
        expected.insert(expected.end(), bytes.begin() + kWavHeaderBytes, bytes.end());
        return expected;
    }());
    std::vector<int16_t> s((bytes.size() - kWavHeaderBytes) / 2);
    std::memcpy(s.data(), bytes.data() + kWavHeaderBytes, s.size() * 2);
    return s;
}

size_t FilesIn(const std::string& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(WavRecorder, WritesThroughATemporaryFileRenamedAtTheEnd)
{
    TempDir dir;
    test::WriteBytes(dir.File("old.wav"), {1, 2, 3});
    std::filesystem::create_symlink("old.wav", dir.File("link.wav"));
    const std::vector<int16_t> samples = Ramp(10000);
    WavRecorder recorder;
    Message error;
    ASSERT_TRUE(recorder.Open(dir.File("link.wav"), error)) << error;
    for (size_t at = 0; at < samples.size(); at += 882)
        ASSERT_TRUE(recorder.Append(samples.data() + at, std::min<size_t>(882, samples.size() - at), error));
    // Until the end the earlier file stays whole.
    EXPECT_EQ(test::ReadBytes(dir.File("old.wav")), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(recorder.Finish(error)) << error;
    EXPECT_EQ(ReadBack(dir.File("old.wav")), samples);  // the link was followed
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.wav")));
    EXPECT_EQ(FilesIn(dir.path()), 2u);  // no temporary file left

    // A recorder given up leaves nothing; a target that is no plain file is refused.
    {
        WavRecorder abandoned;
        ASSERT_TRUE(abandoned.Open(dir.File("new.wav"), error));
        abandoned.Append(samples.data(), 100, error);
    }
    EXPECT_EQ(FilesIn(dir.path()), 2u);
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    WavRecorder fifo;
    EXPECT_FALSE(fifo.Open(dir.File("fifo"), error));
    EXPECT_NE(error.Text().find(std::string(kNotAPlainFile)), std::string::npos) << error;
}

// A program killed outright leaves its temporary file: the header counts the
// samples of the last update, so the file reads as a recording up to there.
TEST(WavRecorder, TheHeaderFollowsTheDataNowAndThen)
{
    TempDir dir;
    const std::vector<int16_t> samples = Ramp(3 * WavRecorder::kHeaderUpdateSamples);
    WavRecorder recorder;
    Message error;
    ASSERT_TRUE(recorder.Open(dir.File("rec.wav"), error)) << error;
    const auto headerSamples = [&] {
        const std::vector<uint8_t> bytes = test::ReadBytes(recorder.TemporaryPath());
        EXPECT_GE(bytes.size(), kWavHeaderBytes);
        uint32_t dataBytes = 0;
        std::memcpy(&dataBytes, bytes.data() + 40, 4);
        uint32_t riffBytes = 0;
        std::memcpy(&riffBytes, bytes.data() + 4, 4);
        EXPECT_EQ(riffBytes, dataBytes + 36);
        EXPECT_LE(kWavHeaderBytes + dataBytes, bytes.size());
        return dataBytes / 2;
    };
    size_t at = 0;
    const size_t step = 882;  // a fiftieth of a second
    for (; at + step <= WavRecorder::kHeaderUpdateSamples + step; at += step)
        ASSERT_TRUE(recorder.Append(samples.data() + at, step, error)) << error;
    const uint32_t first = headerSamples();
    EXPECT_GE(first, WavRecorder::kHeaderUpdateSamples);
    EXPECT_LE(first, at);
    for (; at + step <= samples.size(); at += step)
        ASSERT_TRUE(recorder.Append(samples.data() + at, step, error)) << error;
    EXPECT_GT(headerSamples(), first);
    EXPECT_GE(headerSamples() + WavRecorder::kHeaderUpdateSamples, at);
    ASSERT_TRUE(recorder.Finish(error)) << error;
    EXPECT_EQ(ReadBack(dir.File("rec.wav")).size(), at);
}

TEST(WavRecorder, AFullDiskKeepsTheSamplesWrittenAsAValidWav)
{
    TempDir dir;
    std::signal(SIGXFSZ, SIG_IGN);  // as the program does: a failed write, not the end
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const std::vector<int16_t> samples = Ramp(20000);
    WavRecorder recorder;
    Message error;
    ASSERT_TRUE(recorder.Open(dir.File("rec.wav"), error)) << error;
    // The disk "fills" after 44 + 2 * 5000 bytes and one odd byte.
    rlimit limit = previous;
    limit.rlim_cur = kWavHeaderBytes + 2 * 5000 + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    for (size_t at = 0; at < samples.size() && !failed; at += 3000)
        failed = !recorder.Append(samples.data() + at, std::min<size_t>(3000, samples.size() - at), error);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ASSERT_TRUE(failed);
    EXPECT_NE(error.Text().find(dir.File("rec.wav")), std::string::npos) << error;
    EXPECT_NE(error.Text().find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_FALSE(recorder.Append(samples.data(), 1, error));
    EXPECT_EQ(recorder.SamplesWritten(), 5000u);
    ASSERT_TRUE(recorder.Finish(error)) << error;
    EXPECT_EQ(ReadBack(dir.File("rec.wav")), std::vector<int16_t>(samples.begin(), samples.begin() + 5000));
}

}  // namespace
}  // namespace ventrolla
