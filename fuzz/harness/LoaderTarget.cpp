// The recording loader: the format check of the header and the conversion into
// the internal form, in memory and through a file on disk.
//
// Input: one byte of options, then the file's bytes.
//   bit 0   the path ends in "dig"
//   bits 1-3 a format forced on ConvertToInternal whatever the header says

#include "FuzzInput.h"
#include "Harness.h"

#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <cstring>

namespace ventrolla::fuzz {

namespace {

constexpr RecordingFormat kAccepted[] = {
    {1, 1, 44100, 8}, {1, 2, 44100, 8}, {1, 1, 44100, 16}, {1, 2, 44100, 16},
    {1, 1, 22050, 8}, {1, 2, 22050, 8}, {1, 1, 22050, 16}, {1, 2, 22050, 16},
};

// The rules of the internal form for any accepted format.
void CheckConversion(const Bytes& file, const RecordingFormat& format, const Bytes& store)
{
    FUZZ_CHECK(store.size() == InternalSize(format, file.size()) || file.size() < kHeaderSize);
    if (format.rate == 44100 && format.bits == 8 && format.channels == 1) {
        FUZZ_CHECK(store == file);
        return;
    }
    if (file.size() < kHeaderSize) {
        FUZZ_CHECK(store.empty());
        return;
    }
    FUZZ_CHECK(std::memcmp(store.data(), file.data(), kHeaderSize) == 0);
    const size_t frame = static_cast<size_t>(format.bits / 8) * static_cast<size_t>(format.channels);
    const size_t repeat = format.rate == 22050 ? 2 : 1;
    const size_t frames = (file.size() - kHeaderSize) / frame;
    FUZZ_CHECK(store.size() == kHeaderSize + frames * repeat);
    // Spot checks: the first, a middle and the last frame.
    for (size_t j : {size_t{0}, frames / 2, frames ? frames - 1 : 0}) {
        if (j >= frames)
            continue;
        const size_t o = kHeaderSize + j * frame;
        const uint8_t want = format.bits == 16 ? static_cast<uint8_t>(file[o + 1] ^ 0x80) : file[o];
        for (size_t r = 0; r < repeat; ++r)
            FUZZ_CHECK(store[kHeaderSize + j * repeat + r] == want);
    }
}

}  // namespace

void RunLoader(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    const Bytes file = in.Rest();
    const bool dig = options & 1;

    // In memory: the check, and the conversion the header asks for.
    bool accepted = false;
    RecordingFormat format;
    if (file.size() >= kHeaderSize) {
        format = ReadFormat(file.data());
        accepted = IsAcceptedFormat(format);
        if (accepted)
            CheckConversion(file, format, ConvertToInternal(file, format));
    }
    // Every converter, whatever the header says.
    const RecordingFormat& forced = kAccepted[(options >> 1) & 7];
    CheckConversion(file, forced, ConvertToInternal(file, forced));

    // Through a file, as the open command reads it.
    const std::string path = ScratchFolder() + (dig ? "/run.dig" : "/run.wav");
    test::WriteBytes(path, file);
    double lastShare = -1.0;
    const LoadedRecording loaded = LoadRecording(path, [&](double share) {
        FUZZ_CHECK(share >= lastShare && share <= 1.0);
        lastShare = share;
    });
    if (!accepted) {
        FUZZ_CHECK(loaded.status == LoadStatus::Rejected);
        FUZZ_CHECK(loaded.message.Text() == FormatMessageFor(path));
        FUZZ_CHECK(loaded.sampleStore.empty());
        return;
    }
    const Bytes converted = ConvertToInternal(file, format);
    uint64_t digUnits = 0;  // a ".dig" file lasts at most an hour of intervals
    for (size_t d = kHeaderSize; dig && d < converted.size(); ++d)
        digUnits += converted[d];
    if (digUnits > kMaxDigDurationUnits) {
        FUZZ_CHECK(loaded.status == LoadStatus::Rejected);
        FUZZ_CHECK(loaded.message.Text() == TooLongMessage(path).Text());
        return;
    }
    FUZZ_CHECK(loaded.status == LoadStatus::Loaded);
    FUZZ_CHECK(loaded.sampleStore == converted);
    FUZZ_CHECK(loaded.sampleStore.size() - kHeaderSize <= (dig ? kMaxDigIntervals : kMaxRecordingSamples));
}

std::vector<Bytes> LoaderSeeds()
{
    using test::MakeWav;
    const Bytes signal = test::SpikeSignal(8, 20, 90, 3);
    std::vector<Bytes> seeds;
    for (size_t i = 0; i < std::size(kAccepted); ++i) {
        const RecordingFormat& f = kAccepted[i];
        Bytes data = f.bits == 16 ? test::ToPcm16Stereo(signal) : signal;
        if (f.bits == 16 && f.channels == 1)
            data.resize(data.size() / 2);
        seeds.push_back(FuzzWriter()
                            .Byte(static_cast<uint8_t>((i << 1) | (i & 1)))
                            .Rest(MakeWav({f.audioFormat, f.channels, f.rate, f.bits}, data))
                            .Bytes());
    }
    // Rejected headers, a short file, a ".dig" file and an odd data length.
    seeds.push_back(FuzzWriter().Byte(0).Rest(MakeWav({1, 3, 44100, 8}, signal)).Bytes());
    seeds.push_back(FuzzWriter().Byte(1).Rest(MakeWav({1, 1, 48000, 24}, signal)).Bytes());
    seeds.push_back(FuzzWriter().Byte(0).Rest(Bytes{'R', 'I', 'F', 'F', 1, 2, 3}).Bytes());
    seeds.push_back(FuzzWriter().Byte(1).Rest(test::MakeDig({82, 82, 81, 80, 0, 79, 255})).Bytes());
    seeds.push_back(FuzzWriter().Byte(4).Rest(MakeWav({1, 2, 22050, 16}, Bytes(13, 0xFF))).Bytes());
    return seeds;
}

}  // namespace ventrolla::fuzz
