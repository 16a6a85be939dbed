#include "measurement/RecordingLoader.h"

#include "measurement/FileIo.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace ventrolla {

namespace {

int16_t ReadInt16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t ReadInt32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

bool SameFormat(const RecordingFormat& a, const RecordingFormat& b)
{
    return a.audioFormat == b.audioFormat && a.channels == b.channels && a.rate == b.rate && a.bits == b.bits;
}

// Frames converted between two progress reports.
constexpr size_t kProgressFrames = size_t{1} << 20;

// One pass over the frames; the compiler unrolls the fixed-stride body.
template <size_t FrameSize, size_t Repeat, bool Wide>
void ConvertFrames(const uint8_t* in, size_t frames, uint8_t* out, size_t fileSize, const ProgressFn& progress)
{
    size_t done = 0;
    while (done < frames) {
        const size_t chunk = std::min(kProgressFrames, frames - done);
        const uint8_t* src = in + done * FrameSize;
        uint8_t* dst = out + done * Repeat;
        for (size_t j = 0; j < chunk; ++j) {
            const uint8_t value = Wide ? static_cast<uint8_t>(src[j * FrameSize + 1] ^ 0x80u) : src[j * FrameSize];
            dst[j * Repeat] = value;
            if constexpr (Repeat == 2)
                dst[j * Repeat + 1] = value;
        }
        done += chunk;
        if (progress)
            progress(static_cast<double>(kHeaderSize + done * FrameSize) / static_cast<double>(fileSize));
    }
}

}  // namespace

bool IsDigPath(std::string_view path)
{
    return path.size() >= 3 && path.substr(path.size() - 3) == "dig";
}

RecordingFormat ReadFormat(const uint8_t* header)
{
    RecordingFormat f;
    f.audioFormat = ReadInt16(header + 20);
    f.channels = ReadInt16(header + 22);
    f.rate = ReadInt32(header + 24);
    f.bits = ReadInt16(header + 34);
    return f;
}

bool IsAcceptedFormat(const RecordingFormat& f)
{
    return (f.channels == 1 || f.channels == 2) && (f.rate == 44100 || f.rate == 22050) && f.audioFormat == 1 &&
           (f.bits == 8 || f.bits == 16);
}

std::string_view FormatMessageFor(std::string_view path)
{
    return IsDigPath(path) ? kDigFormatMessage : kWavFormatMessage;
}

std::vector<uint8_t> ConvertToInternal(std::vector<uint8_t> file, const RecordingFormat& format,
                                       const ProgressFn& progress)
{
    if (format.rate == 44100 && format.bits == 8 && format.channels == 1)
        return file;
    if (file.size() < kHeaderSize)
        return {};

    const size_t frameSize = static_cast<size_t>(format.bits / 8) * static_cast<size_t>(format.channels);
    const size_t repeat = format.rate == 22050 ? 2 : 1;
    const size_t frames = (file.size() - kHeaderSize) / frameSize;

    std::vector<uint8_t> store(kHeaderSize + frames * repeat);
    std::memcpy(store.data(), file.data(), kHeaderSize);
    const uint8_t* in = file.data() + kHeaderSize;
    uint8_t* out = store.data() + kHeaderSize;
    const bool wide = format.bits == 16;
    const bool stereo = format.channels == 2;

    if (repeat == 1) {
        if (wide)
            stereo ? ConvertFrames<4, 1, true>(in, frames, out, file.size(), progress)
                   : ConvertFrames<2, 1, true>(in, frames, out, file.size(), progress);
        else
            ConvertFrames<2, 1, false>(in, frames, out, file.size(), progress);  // 8-bit stereo
    } else {
        if (wide)
            stereo ? ConvertFrames<4, 2, true>(in, frames, out, file.size(), progress)
                   : ConvertFrames<2, 2, true>(in, frames, out, file.size(), progress);
        else
            stereo ? ConvertFrames<2, 2, false>(in, frames, out, file.size(), progress)
                   : ConvertFrames<1, 2, false>(in, frames, out, file.size(), progress);
    }
    return store;
}

uint64_t InternalSize(const RecordingFormat& format, uint64_t fileSize)
{
    if (format.rate == 44100 && format.bits == 8 && format.channels == 1)
        return fileSize;
    if (fileSize < kHeaderSize || !IsAcceptedFormat(format))
        return kHeaderSize;
    const uint64_t frameSize = static_cast<uint64_t>(format.bits / 8) * static_cast<uint64_t>(format.channels);
    const uint64_t repeat = format.rate == 22050 ? 2 : 1;
    return kHeaderSize + (fileSize - kHeaderSize) / frameSize * repeat;
}

uint64_t MaxRecordingFileBytes(const RecordingFormat& format, bool digPath)
{
    const uint64_t limit = digPath ? kMaxDigIntervals : kMaxRecordingSamples;
    if (format.rate == 44100 && format.bits == 8 && format.channels == 1)
        return kHeaderSize + limit;
    if (!IsAcceptedFormat(format))
        return kHeaderSize;
    const uint64_t frameSize = static_cast<uint64_t>(format.bits / 8) * static_cast<uint64_t>(format.channels);
    const uint64_t repeat = format.rate == 22050 ? 2 : 1;
    // Whole frames within the limit, and the bytes of an incomplete last frame,
    // which the conversion ignores.
    return kHeaderSize + limit / repeat * frameSize + (frameSize - 1);
}

std::string TooLargeMessage(const std::string& path)
{
    if (IsDigPath(path))
        return "Soubor je příliš velký \"" + path + "\": digitální vzorek smí mít nejvýše " +
               std::to_string(kMaxDigIntervals) + " intervalů";
    return "Soubor je příliš velký \"" + path + "\": nahrávka smí trvat nejvýše " +
           std::to_string(kMaxRecordingSamples / 44100 / 60) + " minut";
}

LoadedRecording LoadRecording(const std::string& path, const ProgressFn& progress)
{
    LoadedRecording result;
    std::string error;
    std::vector<uint8_t> file;
    // The header first, so a large file of the wrong format is not read whole.
    if (!ReadFileBytes(path, file, error, kHeaderSize)) {
        result.status = LoadStatus::Unreadable;
        result.message = error;
        return result;
    }
    if (file.size() < kHeaderSize || !IsAcceptedFormat(ReadFormat(file.data()))) {
        result.status = LoadStatus::Rejected;
        result.message = FormatMessageFor(path);
        return result;
    }
    result.format = ReadFormat(file.data());
    // A recording too long to hold is refused before it is read; the read
    // itself stops past the limit, in case the file grows meanwhile.
    const uint64_t maxBytes = MaxRecordingFileBytes(result.format, IsDigPath(path));
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.status = LoadStatus::Rejected;
        result.message = TooLargeMessage(path);
        return result;
    }
    if (!ReadFileBytes(path, file, error, static_cast<size_t>(maxBytes) + 1)) {
        result.status = LoadStatus::Unreadable;
        result.message = error;
        return result;
    }
    if (file.size() > maxBytes) {
        result.status = LoadStatus::Rejected;
        result.message = TooLargeMessage(path);
        return result;
    }
    // Shrunk, or rewritten with another format, since the header was read.
    if (file.size() < kHeaderSize || !SameFormat(ReadFormat(file.data()), result.format)) {
        result.status = LoadStatus::Rejected;
        result.message = FormatMessageFor(path);
        return result;
    }
    result.sampleStore = ConvertToInternal(std::move(file), result.format, progress);
    result.status = LoadStatus::Loaded;
    return result;
}

}  // namespace ventrolla
