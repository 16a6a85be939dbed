#pragma once
// Loading a recording into the sample store: the format check of the 44-byte
// header and the conversion into 8-bit unsigned mono samples at 44,100 Hz.

#include "measurement/Message.h"
#include "measurement/Progress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

inline constexpr size_t kHeaderSize = 44;

// The shown format messages (always in Czech, never translated).
inline constexpr std::string_view kWavFormatMessage =
    "Nahrávka musí být 8bitů nebo 16bitů s frekvencí 22050Hz nebo 44100Hz nekompresovaná";
inline constexpr std::string_view kDigFormatMessage =
    "Neplatný vstupní vzorek. Soubor DIG nemá správný formát";
inline constexpr std::string_view kLoadedMessage =
    "Datový soubor byl načten. Zkontrolujte nastavení signálu a proveďte analýzu";

// The four header fields the format check tests (little-endian, signed).
struct RecordingFormat {
    int16_t audioFormat = 0;
    int16_t channels = 0;
    int32_t rate = 0;
    int16_t bits = 0;
};

enum class LoadStatus {
    Loaded,      // the sample store is ready
    Rejected,    // the format check failed (`message` is the format message), or
                 // the recording is too long to take (`message` names the file)
    Unreadable,  // the file could not be opened or read; `message` names it
};

struct LoadedRecording {
    LoadStatus status = LoadStatus::Unreadable;
    Message message;
    Message warning;  // loaded, with something the user must hear (a file imported only in part)
    bool wrongFormat = false;  // Rejected by the format check: `message` is FormatMessageFor(path)
    RecordingFormat format;
    std::vector<uint8_t> sampleStore;
};

// True when the path's last three characters are "dig" (case-sensitive): such
// a file is read as a digital sample and decoded as intervals by the analysis.
bool IsDigPath(std::string_view path);

// Reads the tested fields of a header of at least 44 bytes.
RecordingFormat ReadFormat(const uint8_t* header);

// The format check: PCM, one or two channels, 22,050 or 44,100 Hz, 8 or 16 bits.
bool IsAcceptedFormat(const RecordingFormat& format);

// The format message for a rejected file of this path.
std::string_view FormatMessageFor(std::string_view path);

// Converts a whole accepted file into the internal form. The first 44 bytes
// are copied; each complete frame yields its first channel's sample (16-bit:
// the high byte with its top bit inverted), twice at 22,050 Hz. An 8-bit mono
// 44,100 Hz file is copied unchanged.
std::vector<uint8_t> ConvertToInternal(std::vector<uint8_t> file,
                                       const RecordingFormat& format,
                                       const ProgressFn& progress = {});

// The longest recording taken: one hour of samples in the internal form. The
// loader holds the file and the converted samples at once, and the analysis
// keeps three single-precision values for every pulse, which a noisy signal
// can have every third sample; within an hour all of that stays in the low
// gigabytes, where a 2 GB file would need several times more.
inline constexpr uint64_t kMaxRecordingSamples = 3600ull * 44100;
// The largest ".dig" file taken: every byte is a pulse interval, so the pulse
// lists grow by one entry a byte. 16 Mi intervals are many hours of running.
inline constexpr uint64_t kMaxDigIntervals = uint64_t{1} << 24;
// A ".dig" file may also last no longer than a recording: its intervals (in
// units of 1/8192 s) add up to at most the hour of kMaxRecordingSamples.
inline constexpr uint64_t kMaxDigDurationUnits = kMaxRecordingSamples / 44100 * 8192;

// The reason given for a recording that is not a plain file (a FIFO, a
// device, a socket): such a file is never opened for reading.
inline constexpr std::string_view kNotAPlainFile = "není obyčejný soubor";

// The number of bytes of the internal form (header included) that a file of
// `fileSize` bytes in an accepted `format` converts into.
uint64_t InternalSize(const RecordingFormat& format, uint64_t fileSize);

// The largest file of an accepted format that the loader takes: its internal
// form holds at most kMaxRecordingSamples samples, or kMaxDigIntervals bytes
// after the header for a ".dig" path.
uint64_t MaxRecordingFileBytes(const RecordingFormat& format, bool digPath);

// The message for a file beyond MaxRecordingFileBytes; it names the file and
// the limit.
Message TooLargeMessage(const std::string& path);

// The message for a recording longer than an hour, a ".dig" file included:
// the form TooLargeMessage gives a WAV recording.
Message TooLongMessage(const std::string& path);

// Checks and converts the file at `path`. Touches no program state: the caller
// commits the result. Anything but a plain file is unreadable, with a message
// naming it, and is never opened for reading. Files shorter than the header
// are rejected with the format message; files beyond MaxRecordingFileBytes
// with TooLargeMessage, before they are read; ".dig" files of more than an
// hour of intervals with TooLongMessage. The file is read in pieces and
// converted as it is read.
LoadedRecording LoadRecording(const std::string& path, const ProgressFn& progress = {});

}  // namespace ventrolla
