/*
 * Checks LoadRecording, which turns a recording file into the sample store: the 44-byte header
 * copied, then one byte per sample. The tests show the left channel kept, a 16-bit sample cut to
 * its high byte plus 128, each 22050 Hz sample written twice, and ".dig" and 8-bit mono 44100 Hz
 * files copied unchanged. Each test writes bytes into a temporary folder and loads them back; the
 * status is Loaded, Rejected or Unreadable, and a refused load leaves the store empty.
 */
#include "measurement/RecordingLoader.h"

#include "measurement/FileIo.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace ventrolla {
namespace {

using test::MakeWav;
using test::TempDir;
using test::WavHeader;
using test::WriteBytes;

// The name matters: its ending decides whether the file is taken as ".dig" and which format
// message a refusal carries.
LoadedRecording LoadBytes(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return LoadRecording(path);
}

// Expects a loaded result, whose samples follow the 44 header bytes.
std::vector<uint8_t> Samples(const LoadedRecording& r)
{
    return std::vector<uint8_t>(r.sampleStore.begin() + 44, r.sampleStore.end());
}

TEST(RecordingLoader, InternalFormAndDigFilesAreCopiedUnchanged)
{
    TempDir dir;
    const auto wav = MakeWav({1, 1, 44100, 8}, {1, 2, 3, 250, 128, 7});
    EXPECT_EQ(LoadBytes(dir, "a.wav", wav).sampleStore, wav);

    const auto dig = test::MakeDig({0, 82, 0, 82});
    const auto loaded = LoadBytes(dir, "run.wav_digi.dig", dig);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.sampleStore, dig);
}

TEST(RecordingLoader, SixteenBitSamplesKeepTheirHighByteAroundTheZeroLine)
{
    TempDir dir;
    // -1, 0, 32767, -32768, 256, -256 as little-endian pairs
    const std::vector<uint8_t> data = {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x01, 0x00, 0xFF};
    const auto r = LoadBytes(dir, "a.wav", MakeWav({1, 1, 44100, 16}, data));
    ASSERT_EQ(r.status, LoadStatus::Loaded);
    // Each output is the high byte plus 128, modulo 256: -1 is 0xFFFF, high byte 0xFF, giving 127;
    // 32767 has 0x7F, giving 255; -32768 has 0x80, giving 0; 256 has 0x01, giving 129.
    EXPECT_EQ(Samples(r), (std::vector<uint8_t>{127, 128, 255, 0, 129, 127}));
}

TEST(RecordingLoader, KeepsTheLeftChannelAndCopiesTheHeader)
{
    TempDir dir;
    const auto file8 = MakeWav({1, 2, 44100, 8}, {10, 200, 11, 201, 12, 202});
    const auto r8 = LoadBytes(dir, "s8.wav", file8);
    EXPECT_EQ(Samples(r8), (std::vector<uint8_t>{10, 11, 12}));
    EXPECT_TRUE(std::equal(file8.begin(), file8.begin() + 44, r8.sampleStore.begin()));

    const auto r16 = LoadBytes(dir, "s16.wav", MakeWav({1, 2, 44100, 16}, {0x00, 0x10, 0xAA, 0xBB, 0x00, 0xF0, 0xCC, 0xDD}));
    // Frames are left then right, two bytes each: the left samples 0x1000 and 0xF000 keep high
    // bytes 0x10 and 0xF0, which become 0x90 and 0x70; the right samples are dropped.
    EXPECT_EQ(Samples(r16), (std::vector<uint8_t>{0x90, 0x70}));
}

TEST(RecordingLoader, HalfRateRecordingsRepeatEverySample)
{
    TempDir dir;
    const auto r = LoadBytes(dir, "a.wav", MakeWav({1, 1, 22050, 8}, {5, 6, 7}));
    EXPECT_EQ(Samples(r), (std::vector<uint8_t>{5, 5, 6, 6, 7, 7}));
    const auto r16 = LoadBytes(dir, "b.wav", MakeWav({1, 2, 22050, 16}, {0, 0x01, 9, 9, 0, 0x02, 9, 9}));
    // At half rate each frame's left sample, 0x0100 then 0x0200, becomes 0x81 and 0x82, each
    // written twice.
    EXPECT_EQ(Samples(r16), (std::vector<uint8_t>{0x81, 0x81, 0x82, 0x82}));
}

TEST(RecordingLoader, IncompleteLastFrameIsIgnored)
{
    TempDir dir;
    // Five bytes of 16-bit mono are two samples and a lone 0x55; five bytes of 8-bit stereo are
    // two frames and one byte; seven bytes of 16-bit stereo are one frame and three bytes. The
    // leftovers give no sample.
    EXPECT_EQ(Samples(LoadBytes(dir, "odd16.wav", MakeWav({1, 1, 44100, 16}, {0, 0x10, 0, 0x20, 0x55}))),
              (std::vector<uint8_t>{0x90, 0xA0}));
    EXPECT_EQ(Samples(LoadBytes(dir, "st8.wav", MakeWav({1, 2, 44100, 8}, {1, 2, 3, 4, 5}))),
              (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(Samples(LoadBytes(dir, "st16.wav", MakeWav({1, 2, 44100, 16}, {0, 1, 0, 2, 0, 3, 0}))),
              (std::vector<uint8_t>{0x81}));
    EXPECT_EQ(LoadBytes(dir, "empty16.wav", MakeWav({1, 1, 44100, 16}, {})).sampleStore.size(), 44u);
}

TEST(RecordingLoader, RejectsOtherFormatsWithTheMessageOfTheFileKind)
{
    TempDir dir;
    // Other bit depths, rates, channel counts and audio formats are refused; the ".dig" message
    // comes only for a name ending in lower-case ".dig", and wrongFormat is set each time.
    const struct { WavHeader header; const char* name; std::string_view message; } cases[] = {
        {{1, 1, 44100, 24}, "a.wav", kWavFormatMessage},
        {{1, 1, 44100, 32}, "a.wav", kWavFormatMessage},
        {{1, 1, 48000, 16}, "a.wav", kWavFormatMessage},
        {{1, 3, 44100, 16}, "a.wav", kWavFormatMessage},
        {{1, 0, 44100, 16}, "a.wav", kWavFormatMessage},
        {{3, 1, 44100, 16}, "a.wav", kWavFormatMessage},
        {{1, 1, 44100, 24}, "a.wav_digi.dig", kDigFormatMessage},
        {{1, 1, 48000, 8}, "x.dig", kDigFormatMessage},
        {{1, 1, 48000, 8}, "x.DIG", kWavFormatMessage},  // the test of the ending is case-sensitive
    };
    for (const auto& c : cases) {
        const auto r = LoadBytes(dir, c.name, MakeWav(c.header, {1, 2, 3, 4}));
        EXPECT_EQ(r.status, LoadStatus::Rejected) << c.name << " " << c.header.bits;
        EXPECT_EQ(r.message.Text(), c.message) << c.name;
        EXPECT_TRUE(r.wrongFormat) << c.name;
        EXPECT_TRUE(r.sampleStore.empty());
    }
}

TEST(RecordingLoader, OnlyTheFourTestedFieldsMatter)
{
    TempDir dir;
    auto file = MakeWav({1, 1, 22050, 8}, {9, 8});
    // The "RIFF" and "WAVE" tags and the size fields at bytes 4 and 40 to 43 are overwritten, yet
    // the load succeeds and the 22050 Hz samples are doubled.
    std::memcpy(file.data(), "JUNK", 4);
    std::memcpy(file.data() + 8, "NOPE", 4);
    file[4] = file[40] = 0xFF;  // absurd sizes are never read
    file[41] = file[42] = file[43] = 0x7F;
    const auto r = LoadBytes(dir, "a.wav", file);
    ASSERT_EQ(r.status, LoadStatus::Loaded);
    EXPECT_EQ(Samples(r), (std::vector<uint8_t>{9, 9, 8, 8}));
}

TEST(RecordingLoader, BadFilesGiveAClearAnswerAndNoSamples)
{
    TempDir dir;
    // Missing file and a folder: unreadable, the message names the path.
    for (const std::string& path : {dir.File("missing.wav"), dir.path()}) {
        const auto r = LoadRecording(path);
        EXPECT_EQ(r.status, LoadStatus::Unreadable) << path;
        EXPECT_NE(r.message.Text().find(path), std::string::npos) << r.message;
    }
    // Empty and short files: the format message.
    for (size_t size : {0u, 1u, 24u, 43u}) {
        // Each size is below the 44-byte header, so even an empty file gets the WAV format
        // message.
        auto bytes = MakeWav({1, 1, 44100, 8}, {});
        bytes.resize(size);
        const auto r = LoadBytes(dir, "short.wav", bytes);
        EXPECT_EQ(r.status, LoadStatus::Rejected) << size;
        EXPECT_EQ(r.message.Text(), kWavFormatMessage);
    }
    // Random bytes: rejected or loaded, never anything else.
    std::mt19937 rng(7);
    // The fixed seed gives the same 50 files on every run; a file that exists and can be read is
    // never Unreadable, and a loaded one holds at least the header.
    for (int round = 0; round < 50; ++round) {
        std::vector<uint8_t> bytes(rng() % 200);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        const auto r = LoadBytes(dir, "random.wav", bytes);
        EXPECT_NE(r.status, LoadStatus::Unreadable);
        if (r.status == LoadStatus::Loaded) {
            EXPECT_GE(r.sampleStore.size(), 44u);
        }
    }
}

// A FIFO, a device and a folder are not recordings: each is refused at once
// with a message naming it and saying why, never by a stale system reason.
TEST(RecordingLoader, AnythingButAPlainFileIsRefusedWithoutOpeningIt)
{
    TempDir dir;
    const std::string fifo = dir.File("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    // A folder's reason is the system text for EISDIR, while the FIFO and the device get
    // kNotAPlainFile; /dev/zero is tried only where it can be read.
    std::vector<Case> cases = {{fifo, std::string(kNotAPlainFile)}, {dir.path(), std::strerror(EISDIR)}};
    if (access("/dev/zero", R_OK) == 0)
        cases.push_back({"/dev/zero", std::string(kNotAPlainFile)});
    for (const Case& c : cases) {
        errno = ENOENT;  // a reason left behind by some earlier call
        // The load runs on its own thread with a 10-second wait, as opening a FIFO for reading
        // blocks until a writer appears; a hanging load then fails this case instead of stopping
        // the run.
        auto pending = std::async(std::launch::async, [&] { return LoadRecording(c.path); });
        if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Stuck in the open of the FIFO: a writer lets it go, then fail.
            const int fd = open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            pending.wait();
            ADD_FAILURE() << c.path << " blocked the load";
            continue;
        }
        const LoadedRecording r = pending.get();
        EXPECT_EQ(r.status, LoadStatus::Unreadable) << c.path;
        EXPECT_EQ(r.message.Text(), FileMessage(kCannotReadFile, c.path, c.reason).Text());
        EXPECT_TRUE(r.sampleStore.empty()) << c.path;
    }
}

// The file is read in pieces and converted as it comes; for every format,
// frames that straddle two pieces and an incomplete last frame, the samples
// are those of the whole file converted at once.
TEST(RecordingLoader, ReadingInPiecesGivesTheSamplesOfTheWholeFile)
{
    TempDir dir;
    const WavHeader formats[] = {
        {1, 1, 44100, 8}, {1, 2, 44100, 8}, {1, 1, 44100, 16}, {1, 2, 44100, 16},
        {1, 1, 22050, 8}, {1, 2, 22050, 8}, {1, 1, 22050, 16}, {1, 2, 22050, 16},
    };
    std::mt19937 rng(11);
    // Nine MiB and 7 bytes of random data: the 7 leaves an incomplete last frame for every format
    // whose frames are 2 or 4 bytes.
    std::vector<uint8_t> data((size_t{9} << 20) + 7);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    for (const WavHeader& f : formats) {
        const std::vector<uint8_t> file = MakeWav(f, data);
        const std::string path = dir.File("long.wav");
        WriteBytes(path, file);
        const LoadedRecording r = LoadRecording(path);
        ASSERT_EQ(r.status, LoadStatus::Loaded) << f.channels << "x" << f.bits << " " << f.rate;
        const RecordingFormat format{f.audioFormat, f.channels, f.rate, f.bits};
        // ConvertToInternal converts the whole file at once and serves as the reference.
        EXPECT_TRUE(r.sampleStore == ConvertToInternal(file, format))
            << f.channels << "x" << f.bits << " " << f.rate;
    }
}

TEST(RecordingLoader, ReportsRisingProgressDuringAConversion)
{
    TempDir dir;
    // 3 Mi frames of 16-bit stereo, 4 bytes each, plus 3 bytes that make no frame, so the store is
    // the header and 3 Mi samples.
    const std::vector<uint8_t> data(3 * (1 << 20) * 4 + 3, 0x11);
    WriteBytes(dir.File("big.wav"), MakeWav({1, 2, 44100, 16}, data));
    std::vector<double> shares;
    const auto r = LoadRecording(dir.File("big.wav"), [&](double s) { shares.push_back(s); });
    ASSERT_EQ(r.status, LoadStatus::Loaded);
    EXPECT_EQ(r.sampleStore.size(), 44u + 3 * (1 << 20));
    // The callback gets the share done; at least three reports are required, never falling, ending
    // above 0.99 and at most 1.
    ASSERT_GE(shares.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LE(shares.back(), 1.0);
    EXPECT_GT(shares.back(), 0.99);
}

}  // namespace
}  // namespace ventrolla
