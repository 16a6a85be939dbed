/*
 * Hashes recordings with SHA-256 and remembers each hash beside the file's size, modification
 * time, device and inode, so a file that stands unchanged is never read twice. FileSha256 reads
 * the file in pieces and can be stopped, and FileStateOf stats the path. RecordingHashCache::Hash
 * asks Known first, then claims the path in reading_ so that one thread reads it while others wait
 * on readDone_. RecordingStateOf and CheckRecording compare the result with a kept run's hash.
 */
#include "runs/RecordingHash.h"

#include "measurement/FileIo.h"
#include "runs/RunMessages.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <vector>

namespace ventrolla {

namespace {

// 1 MiB per read; the buffer is allocated once and reused for the whole file.
constexpr qint64 kReadPiece = 1 << 20;

}  // namespace

bool FileSha256(const std::string& path, std::string& hex, Message& error, const std::atomic<bool>* stop)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = FileFailure(kCannotOpenFile, path, file.errorString().toStdString());
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> piece(static_cast<size_t>(kReadPiece));
    for (;;) {
        // Checked before each piece, so a stop takes effect within one piece; the cleared message
        // tells a stop from a read failure.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            error.clear();
            return false;
        }
        const qint64 got = file.read(piece.data(), kReadPiece);
        if (got < 0 || file.error() != QFileDevice::NoError) {
            error = FileFailure(kCannotReadFile, path, file.errorString().toStdString());
            return false;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(piece.data(), got));
    }
    hex = hash.result().toHex().toStdString();
    return true;
}

std::optional<FileState> FileStateOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileState state;
    state.size = static_cast<int64_t>(st.st_size);
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005 ns, so two writes within one second
    // differ where the file system records nanoseconds.
    state.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.device = static_cast<uint64_t>(st.st_dev);
    state.inode = static_cast<uint64_t>(st.st_ino);
    return state;
}

std::optional<RecordingHashResult> RecordingHashCache::Known(const std::string& path) const
{
    const std::optional<FileState> state = FileStateOf(path);
    // No regular file is known, without reading, to be not readable (a default result); the cache
    // is not consulted.
    if (!state)
        return RecordingHashResult{};
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    // A stored hash counts only for the exact same state; any change of size, time, device or
    // inode means the file must be read again.
    if (found == entries_.end() || !(found->second.state == *state))
        return std::nullopt;
    return found->second.result;
}

std::optional<RecordingHashResult> RecordingHashCache::Hash(const std::string& path, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    for (;;) {
        if (std::optional<RecordingHashResult> known = Known(path))
            return known;
        std::unique_lock lock(mutex_);
        // The insert succeeds only for the first thread, which becomes the reader and leaves the
        // loop holding the claim; the others wait and then ask Known again.
        if (reading_.insert(path).second)
            break;
        // Another thread reads it: its result is taken (or, if the file
        // changed meanwhile, it is read again here).
        readDone_.wait_for(lock, std::chrono::milliseconds(50), [&] { return reading_.count(path) == 0; });
        if (stopped())
            return std::nullopt;
    }
    // Every exit after the claim passes here, so the path is released from reading_ and waiters
    // are woken. Only a result with a steady state is stored.
    const auto done = [&](std::optional<RecordingHashResult> result, const std::optional<FileState>& state) {
        {
            const std::lock_guard lock(mutex_);
            reading_.erase(path);
            if (result && state)
                entries_[path] = Entry{*state, *result};
        }
        readDone_.notify_all();
        return result;
    };
    const std::optional<FileState> before = FileStateOf(path);
    if (!before)
        return done(RecordingHashResult{}, std::nullopt);
    RecordingHashResult result;
    Message error;
    result.readable = FileSha256(path, result.sha256, error, stop);
    // A stop gives nothing and stores nothing, while a plain read failure is returned as not
    // readable.
    if (!result.readable && stopped())
        return done(std::nullopt, std::nullopt);
    ++filesRead_;
    // A file written to while it was read has no one hash: it is read again next time.
    const bool steady = FileStateOf(path) == before;
    return done(result, steady ? before : std::nullopt);
}

RecordingHashCache& RecordingHashes()
{
    // A function-local static, made on first use; its initialisation is thread-safe by the
    // language.
    static RecordingHashCache cache;
    return cache;
}

RecordingState RecordingStateOf(const KeptRun& run, const RecordingHashResult& now, std::string& message)
{
    message.clear();
    // An empty path or an unreadable file counts as Missing before any hash is compared.
    if (run.recordingPath.empty() || !now.readable) {
        message = RunMessage(kRecordingMissing, run.recordingPath, kDrawnFromStoredCurves);
        return RecordingState::Missing;
    }
    if (now.sha256 != run.recordingSha256) {
        message = RunMessage(kRecordingChanged, run.recordingPath, kDrawnFromStoredCurves);
        return RecordingState::Changed;
    }
    return RecordingState::Unchanged;
}

RecordingState CheckRecording(const KeptRun& run, std::string& message)
{
    const std::optional<RecordingHashResult> now = RecordingHashes().Hash(run.recordingPath);
    return RecordingStateOf(run, now.value_or(RecordingHashResult{}), message);
}

}  // namespace ventrolla
