#pragma once
// Importing an audio file of any common kind into an ordinary recording:
// whatever libsndfile reads (WAV of any PCM or float format, extensible WAV,
// WAV with further chunks, FLAC, Ogg Vorbis, MP3 where the library has it),
// at any rate from 8000 Hz, becomes one channel at 44,100 Hz (libsoxr, very
// high quality, linear phase) in 16 bits: the bytes of a canonical WAV file
// that the recording loader takes like any 16-bit recording.

#include "measurement/Message.h"
#include "measurement/Progress.h"
#include "measurement/RecordingLoader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

inline constexpr int kLowestImportRate = 8000;
// The highest rate audio is recorded at (DXD, 768 kHz); a header above it is damaged.
inline constexpr int kHighestImportRate = 768000;

struct ImportOptions {
    int channel = 0;  // 1, 2, ...; 0 chooses the channel with the stronger pulse signal
};

enum class ImportStatus {
    Imported,
    Unreadable,   // the file could not be opened or read (exit status 1 in the batch command)
    Unsupported,  // a file of a kind or with content the import cannot take (exit status 2)
    Stopped,      // `stop` answered true: nothing imported
};

struct ImportedAudio {
    ImportStatus status = ImportStatus::Unreadable;
    Message message;            // HEAD "PATH": REASON
    std::vector<uint8_t> wav;   // 44-byte header + 16-bit mono samples at 44,100 Hz
    int sourceRate = 0;
    int sourceChannels = 0;
    int channel = 0;            // the channel taken, from 1
    std::vector<double> channelStrength;  // the pulse strength of each channel (automatic choice only)
    // Imported, but less than the header promised (a damaged or cut file):
    // kImportedPartly "PATH": READ / PROMISED s. Empty otherwise.
    Message warning;
};

// Asked between two blocks of the file; true ends the import (Stopped).
using StopFn = std::function<bool()>;

// Reads and converts the file. A file that is not a plain file, cannot be
// opened or breaks off while being read is Unreadable; one libsndfile does not
// recognise (its reason is given as the library says it), one below 8000 Hz,
// one above 768,000 Hz, one without the chosen channel, one longer than the
// hour the loader takes, or one that gives no sound (fewer than two samples)
// is Unsupported. A file whose length is
// not known beforehand (a cut Ogg) is read up to that hour. The messages are
// shown through Message::Shown, which translates the program's own phrases.
// The file is decoded once: with the automatic choice of the channel every
// channel is converted while the file is read, and the stronger one is kept.
ImportedAudio ImportAudio(const std::string& path, const ImportOptions& options, const ProgressFn& progress = {},
                          const StopFn& stop = {});

// The import as the open command's result: the file imported and then taken
// by the loader's road for 16-bit recordings (the header's fields, the
// conversion into the sample store), so the rest of the program sees an
// ordinary recording. Loaded; Unreadable; or Rejected for what ImportAudio
// calls Unsupported. The message as ImportAudio gives it; a loaded recording
// carries ImportAudio's warning in `warning`; a stopped import is Rejected
// with an empty message.
LoadedRecording ImportRecording(const std::string& path, const ImportOptions& options,
                                const ProgressFn& progress = {}, const StopFn& stop = {});

// The pulse strength of one channel, by which the automatic choice goes: a
// pickup's signal is sharp spikes over a quiet line, so the channel whose
// steepest steps (the 99.9th percentile of the sample-to-sample difference)
// stand highest above its typical step (the median, at least one 16-bit
// step) is taken. Noise and tones score a few units, a pulse train hundreds;
// a silent channel 0.
class PulseStrength {
public:
    void Add(float previous, float current);
    double Score() const;

private:
    static constexpr int kBinsPerOctave = 16;
    static constexpr int kOctaves = 26;  // 2^-24 .. 2^2
    uint64_t bins_[kBinsPerOctave * kOctaves + 1] = {};
    uint64_t count_ = 0;
};

}  // namespace ventrolla
