#pragma once
// The recording behind a kept run: its SHA-256, and whether it is still the
// recording that was kept (QtCore only).
//
// Hashing a recording reads the whole file, so the program keeps every hash
// it took together with the file's state (path, size, modification time):
// as long as the file stands as it stood, its hash is known without reading
// it again. The cache may be used from any thread; the windows hash on a
// worker and read the cache on their own thread.

#include "measurement/Message.h"
#include "runs/KeptRun.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace ventrolla {

// The SHA-256 of the file's bytes as 64 lower-case hex digits, read in pieces
// (never the whole file at once). On failure false and a file message
// (measurement/FileIo.h) naming the file. When `stop` turns true the reading
// ends early with false (and no message).
bool FileSha256(const std::string& path, std::string& hex, Message& error,
                const std::atomic<bool>* stop = nullptr);

// What tells one state of a file from another without reading it.
struct FileState {
    int64_t size = 0;
    int64_t modifiedNs = 0;  // the modification time, nanoseconds since the epoch
    uint64_t device = 0, inode = 0;
    bool operator==(const FileState&) const = default;
};
// The state of the regular file at `path`; nothing when there is none (no
// file, a folder, a device or a pipe: no recording can be read from those).
std::optional<FileState> FileStateOf(const std::string& path);

// What is known of a recording as it now stands.
struct RecordingHashResult {
    bool readable = false;  // false: no regular file there, or it could not be read
    std::string sha256;     // when readable
};

class RecordingHashCache {
public:
    // The result for the file as it stands now when it needs no reading: the
    // hash taken before of this very state, or "not readable" when there is
    // no regular file. Nothing when the file must be read to know.
    std::optional<RecordingHashResult> Known(const std::string& path) const;
    // The result, reading the file when the cache does not know it (on the
    // calling thread). A file that changes while it is read is not kept.
    // While another thread reads the same path, this waits for its result
    // instead of reading it a second time. With `stop` set the reading (or
    // the waiting) may end early: then nothing.
    std::optional<RecordingHashResult> Hash(const std::string& path, const std::atomic<bool>* stop = nullptr);
    // How many times a file was read to the end (for tests and benchmarks).
    uint64_t FilesRead() const { return filesRead_; }

private:
    struct Entry {
        FileState state;
        RecordingHashResult result;
    };
    mutable std::mutex mutex_;
    std::condition_variable readDone_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> reading_;  // paths a thread is reading now
    std::atomic<uint64_t> filesRead_{0};
};

// The program's one cache (the windows' keep command and the comparison share it).
RecordingHashCache& RecordingHashes();

enum class RecordingState {
    Unchanged,  // the file is there with the kept hash: the run can be analysed again
    Missing,    // no file (or it cannot be read) at the kept path
    Changed,    // a file with other bytes
};

// Where the run's recording stands by what is known of its file now; for
// Missing and Changed also the message to show (RunMessages.h): the run is
// drawn from its stored curves.
RecordingState RecordingStateOf(const KeptRun& run, const RecordingHashResult& now, std::string& message);

// The same, hashing the recording on the calling thread (through the cache)
// when needed.
RecordingState CheckRecording(const KeptRun& run, std::string& message);

}  // namespace ventrolla
