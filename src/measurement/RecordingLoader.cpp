#include "measurement/RecordingLoader.h"

#include "measurement/FileIo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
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

// Frames converted between two progress reports.
constexpr size_t kProgressFrames = size_t{1} << 20;

// Bytes of the file read at a time: the file is converted as it is read, so
// only the converted samples and this much of the file are held at once, and
// the piece is still in the processor's cache when it is converted.
constexpr size_t kReadChunk = size_t{256} << 10;
// Files from this size on are read by two threads.
constexpr uint64_t kTwoThreadBytes = uint64_t{8} << 20;
// Bytes read between two progress reports.
constexpr uint64_t kProgressBytes = uint64_t{4} << 20;

// One pass over the frames; the compiler unrolls the fixed-stride body.
template <size_t FrameSize, size_t Repeat, bool Wide>
void ConvertFrames(const uint8_t* in, size_t frames, uint8_t* out)
{
    for (size_t j = 0; j < frames; ++j) {
        const uint8_t value = Wide ? static_cast<uint8_t>(in[j * FrameSize + 1] ^ 0x80u) : in[j * FrameSize];
        out[j * Repeat] = value;
        if constexpr (Repeat == 2)
            out[j * Repeat + 1] = value;
    }
}

size_t FrameSizeOf(const RecordingFormat& format)
{
    return static_cast<size_t>(format.bits / 8) * static_cast<size_t>(format.channels);
}

size_t RepeatOf(const RecordingFormat& format)
{
    return format.rate == 22050 ? 2 : 1;
}

// Converts `frames` whole frames of an accepted format into internal samples.
void ConvertBlock(const RecordingFormat& format, const uint8_t* in, size_t frames, uint8_t* out)
{
    const bool wide = format.bits == 16;
    const bool stereo = format.channels == 2;
    if (RepeatOf(format) == 1) {
        if (wide)
            stereo ? ConvertFrames<4, 1, true>(in, frames, out) : ConvertFrames<2, 1, true>(in, frames, out);
        else if (stereo)
            ConvertFrames<2, 1, false>(in, frames, out);
        else
            std::memcpy(out, in, frames);
    } else {
        if (wide)
            stereo ? ConvertFrames<4, 2, true>(in, frames, out) : ConvertFrames<2, 2, true>(in, frames, out);
        else
            stereo ? ConvertFrames<2, 2, false>(in, frames, out) : ConvertFrames<1, 2, false>(in, frames, out);
    }
}

// Reads until `size` bytes are in or the file ends; the count read, or -1
// with errno set.
ssize_t ReadFully(int fd, uint8_t* buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Reads `size` bytes from `offset` on, or as many as the file still has; the
// count read, or -1 with errno set.
ssize_t ReadFullyAt(int fd, uint8_t* buffer, size_t size, uint64_t offset)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Frames first..last - 1 of the file (whole frames after the header), read
// in small pieces and converted into `out` as they come, so each piece is
// still in the processor's cache when it is converted. Stops early where the
// file ends (it may have shrunk since it was opened). `onPiece` hears the
// bytes of each piece read.
struct FramesRead {
    size_t frames = 0;  // frames converted
    int error = 0;      // errno of a failed read, else 0
};

FramesRead ConvertFramesOfFile(int fd, const RecordingFormat& format, size_t first, size_t last, uint8_t* out,
                               const std::function<void(size_t)>& onPiece)
{
    const size_t frameSize = FrameSizeOf(format);
    const size_t repeat = RepeatOf(format);
    const size_t pieceFrames = std::max<size_t>(kReadChunk / frameSize, 1);
    std::vector<uint8_t> buffer(std::min(pieceFrames, last - first) * frameSize);
    FramesRead result;
    while (first + result.frames < last) {
        const size_t want = std::min(pieceFrames, last - first - result.frames);
        const uint64_t offset = kHeaderSize + static_cast<uint64_t>(first + result.frames) * frameSize;
        const ssize_t n = ReadFullyAt(fd, buffer.data(), want * frameSize, offset);
        if (n < 0) {
            result.error = errno ? errno : EIO;
            return result;
        }
        const size_t got = static_cast<size_t>(n) / frameSize;
        ConvertBlock(format, buffer.data(), got, out + result.frames * repeat);
        result.frames += got;
        if (onPiece)
            onPiece(static_cast<size_t>(n));
        if (got < want)
            break;
    }
    return result;
}

// Closes the descriptor however the load ends.
struct OpenFile {
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            close(fd);
    }
};

LoadedRecording Failed(LoadStatus status, Message message)
{
    LoadedRecording result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

// Anything but a plain file is refused before it is opened for reading (a
// FIFO would block the open, a device would never end).
LoadedRecording NotAPlainFile(const std::string& path, const struct stat& st)
{
    return Failed(LoadStatus::Unreadable, S_ISDIR(st.st_mode)
                                              ? FileFailure(kCannotReadFile, path, std::strerror(EISDIR))
                                              : FileMessage(kCannotReadFile, path, kNotAPlainFile));
}

// The duration of ".dig" intervals in units of 1/8192 s: every byte after
// the header is one interval.
uint64_t DigDurationUnits(const std::vector<uint8_t>& store)
{
    uint64_t sum = 0;
    for (size_t d = kHeaderSize; d < store.size(); ++d)
        sum += store[d];
    return sum;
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

    const size_t frameSize = FrameSizeOf(format);
    const size_t repeat = RepeatOf(format);
    const size_t frames = (file.size() - kHeaderSize) / frameSize;

    std::vector<uint8_t> store(kHeaderSize + frames * repeat);
    std::memcpy(store.data(), file.data(), kHeaderSize);
    size_t done = 0;
    while (done < frames) {
        const size_t chunk = std::min(kProgressFrames, frames - done);
        ConvertBlock(format, file.data() + kHeaderSize + done * frameSize, chunk,
                     store.data() + kHeaderSize + done * repeat);
        done += chunk;
        if (progress)
            progress(static_cast<double>(kHeaderSize + done * frameSize) / static_cast<double>(file.size()));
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

namespace {

// HEAD "PATH": WORDS LIMIT UNIT, the size limit a file goes beyond.
Message LimitMessage(const std::string& path, std::string_view words, uint64_t limit, std::string_view unit)
{
    return FileHead(kFileTooLarge, path)
        .Phrase(words)
        .Literal(" ")
        .Literal(std::to_string(limit))
        .Literal(" ")
        .Phrase(unit);
}

}  // namespace

Message TooLargeMessage(const std::string& path)
{
    if (IsDigPath(path))
        return LimitMessage(path, kDigLimitWords, kMaxDigIntervals, kDigLimitUnit);
    return TooLongMessage(path);
}

Message TooLongMessage(const std::string& path)
{
    return LimitMessage(path, kLengthLimitWords, kMaxRecordingSamples / 44100 / 60, kLengthLimitUnit);
}

LoadedRecording LoadRecording(const std::string& path, const ProgressFn& progress)
{
    // The kind of file first: only a plain file is opened, and then without
    // waiting (a FIFO put in its place meanwhile must not block the open).
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return Failed(LoadStatus::Unreadable, FileFailure(kCannotOpenFile, path, std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return NotAPlainFile(path, st);
    OpenFile file;
    file.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0)
        return Failed(LoadStatus::Unreadable, FileFailure(kCannotOpenFile, path, std::strerror(errno)));
    if (fstat(file.fd, &st) != 0)
        return Failed(LoadStatus::Unreadable, FileFailure(kCannotReadFile, path, std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return NotAPlainFile(path, st);

    // The header, so a large file of the wrong format is not read at all.
    uint8_t header[kHeaderSize];
    const ssize_t headerBytes = ReadFully(file.fd, header, kHeaderSize);
    if (headerBytes < 0)
        return Failed(LoadStatus::Unreadable, FileFailure(kCannotReadFile, path, std::strerror(errno)));
    if (static_cast<size_t>(headerBytes) < kHeaderSize || !IsAcceptedFormat(ReadFormat(header))) {
        LoadedRecording rejected = Failed(LoadStatus::Rejected, Message().Literal(FormatMessageFor(path)));
        rejected.wrongFormat = true;
        return rejected;
    }

    LoadedRecording result;
    result.format = ReadFormat(header);
    // A recording too long to hold is refused before it is read. Only the
    // bytes the file had when it was opened are read, in case it grows.
    const bool dig = IsDigPath(path);
    const uint64_t maxBytes = MaxRecordingFileBytes(result.format, dig);
    const uint64_t fileSize = std::max<uint64_t>(static_cast<uint64_t>(st.st_size), kHeaderSize);
    if (fileSize > maxBytes)
        return Failed(LoadStatus::Rejected, TooLargeMessage(path));

    // Read in pieces and converted as it goes: the file is never held whole
    // beside its samples. A long file is read by two threads, each converting
    // its half; only this thread reports the progress.
    const size_t frameSize = FrameSizeOf(result.format);
    const size_t repeat = RepeatOf(result.format);
    const size_t frames = static_cast<size_t>((fileSize - kHeaderSize) / frameSize);
    std::vector<uint8_t> store;
    try {
        store.resize(kHeaderSize + frames * repeat);
    } catch (const std::bad_alloc&) {
        return Failed(LoadStatus::Unreadable, FileFailure(kFileTooLarge, path, std::strerror(ENOMEM)));
    }
    std::memcpy(store.data(), header, kHeaderSize);
    uint8_t* const samples = store.data() + kHeaderSize;

    std::atomic<uint64_t> bytesRead{0};
    uint64_t reported = 0;
    const auto report = [&](bool last) {
        const uint64_t done = bytesRead.load(std::memory_order_relaxed);
        if (progress && (last || done / kProgressBytes != reported / kProgressBytes)) {
            progress(static_cast<double>(kHeaderSize + done) / static_cast<double>(fileSize));
            reported = done;
        }
    };
    const auto counted = [&](size_t bytes) { bytesRead.fetch_add(bytes, std::memory_order_relaxed); };
    const auto countedAndReported = [&](size_t bytes) {
        counted(bytes);
        report(false);
    };

    const size_t middle = frames * frameSize >= kTwoThreadBytes ? frames / 2 : frames;
    FramesRead upper;
    std::thread helper;
    std::atomic<bool> helperDone{false};
    if (middle < frames) {
        try {
            helper = std::thread([&] {
                try {
                    upper = ConvertFramesOfFile(file.fd, result.format, middle, frames, samples + middle * repeat,
                                                counted);
                } catch (const std::bad_alloc&) {
                    upper.error = ENOMEM;
                }
                helperDone.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            // No second thread: this one reads the upper half after the lower.
        }
    }
    FramesRead lower;
    try {
        lower = ConvertFramesOfFile(file.fd, result.format, 0, middle, samples, countedAndReported);
    } catch (const std::bad_alloc&) {
        lower.error = ENOMEM;
    } catch (...) {
        // The listener failed: the helper ends its half before it is left.
        if (helper.joinable())
            helper.join();
        throw;
    }
    if (helper.joinable()) {
        // The upper half may still be read when the lower one is done: its
        // progress is reported meanwhile, so the bar goes on moving.
        while (!helperDone.load(std::memory_order_acquire)) {
            report(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        helper.join();
        report(false);  // what the upper half read since the last look
    } else if (middle < frames && lower.error == 0 && lower.frames == middle)
        upper = ConvertFramesOfFile(file.fd, result.format, middle, frames, samples + middle * repeat,
                                    countedAndReported);
    report(true);
    if (lower.error != 0 || upper.error != 0)
        return Failed(LoadStatus::Unreadable,
                      FileFailure(kCannotReadFile, path, std::strerror(lower.error ? lower.error : upper.error)));
    // A file that ended early (shrunk meanwhile) keeps the samples up to its end.
    const size_t converted = lower.frames < middle ? lower.frames : middle + upper.frames;
    store.resize(kHeaderSize + converted * repeat);

    if (dig && DigDurationUnits(store) > kMaxDigDurationUnits)
        return Failed(LoadStatus::Rejected, TooLongMessage(path));
    result.sampleStore = std::move(store);
    result.status = LoadStatus::Loaded;
    return result;
}

}  // namespace ventrolla
