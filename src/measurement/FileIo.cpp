#include "measurement/FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ventrolla {

namespace {

Message Describe(std::string_view what, const std::string& path, int err)
{
    return FileFailure(what, path, std::strerror(err));
}

// --- The recording no output may replace ---

std::mutex recordingMutex;
std::string recordingPath;

bool IsTheRecording(const std::string& target)
{
    std::string recording;
    {
        const std::lock_guard lock(recordingMutex);
        recording = recordingPath;
    }
    struct stat a {}, b {};
    return !recording.empty() && stat(recording.c_str(), &a) == 0 && stat(target.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// --- The files no output may replace besides the recording ---

std::mutex protectedMutex;
std::vector<std::string> protectedPaths;

// The folder (device, inode) and the last name of a path, links before the
// last name resolved by the system.
bool FolderAndName(const std::string& path, struct stat& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && stat(dir.c_str(), &folder) == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string na, nb;
    return FolderAndName(a, sa, na) && FolderAndName(b, sb, nb) && na == nb && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// --- Temporary files a signal must remove ---

// A few slots, so writes from two threads are covered too. A slot is free (0),
// being filled (1) or holds the path of a temporary file (2); the signal
// handler reads only slots in state 2.
struct TemporarySlot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
TemporarySlot temporaries[4];
static_assert(std::atomic<int>::is_always_lock_free);

int RegisterTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < 4; ++i) {
        int expected = 0;
        if (temporaries[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(temporaries[i].path, path.c_str(), path.size() + 1);
            temporaries[i].state.store(2);
            return i;
        }
    }
    return -1;  // more concurrent writes than slots: this one is not cleaned up
}

void ReleaseTemporary(int slot)
{
    if (slot >= 0)
        temporaries[slot].state.store(0);
}

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (TemporarySlot& t : temporaries)
        if (t.state.load() == 2)
            unlink(t.path);
    errno = savedErrno;
    // SA_RESETHAND restored the default action; the signal, blocked while this
    // handler runs, ends the program as soon as the handler returns.
    raise(signal);
}

// --- Writing ---

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to when symbolic links are followed (the last one may
// name a file that does not exist yet). Returns false with errno on a loop.
bool FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        link.resize(static_cast<size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// The sink over an open descriptor, gathering small pieces into large writes;
// remembers the first error.
class DescriptorSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
    bool Write(const void* data, size_t size)
    {
        if (error_)
            return false;
        if (buffer_.size() + size > kBufferSize && !Flush())
            return false;
        if (size >= kBufferSize)
            return WriteAll(static_cast<const char*>(data), size);
        buffer_.insert(buffer_.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
        return true;
    }
    // Writes what is gathered and closes the descriptor; the first error, or 0.
    int Finish()
    {
        Flush();
        if (close(fd_) != 0 && !error_ && errno != EINTR)
            error_ = errno;
        return error_;
    }

private:
    static constexpr size_t kBufferSize = 1 << 16;
    bool Flush()
    {
        const bool ok = WriteAll(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }
    bool WriteAll(const char* bytes, size_t size)
    {
        while (!error_ && size > 0) {
            const ssize_t n = ::write(fd_, bytes, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                break;
            }
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return error_ == 0;
    }
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

// A device, FIFO or socket: written in place.
bool WriteInPlace(const std::string& path, const std::string& target,
                  const std::function<bool(const ByteSink&)>& produce, Message& error)
{
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe(kCannotWriteFile, path, errno);
        return false;
    }
    DescriptorSink out(fd);
    const bool produced = produce([&](const void* data, size_t size) { return out.Write(data, size); });
    const int err = out.Finish();
    if (!produced || err) {
        error = Describe(kCannotWriteFile, path, err ? err : EIO);
        return false;
    }
    return true;
}

// A plain file or none: a temporary file beside the target, renamed over it.
// The temporary's name is short, so a target of any allowed name length works.
bool WriteThroughTemporary(const std::string& path, const std::string& target,
                           const std::function<bool(const ByteSink&)>& produce, Message& error)
{
    std::string tmp = FolderOf(target) + "/.ventrolla-XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe(kCannotWriteFile, path, errno);
        return false;
    }
    const int slot = RegisterTemporary(tmp);
    // mkstemp creates 0600; give the file the usual permissions of a new file.
    fchmod(fd, 0666 & ~CurrentUmask());

    DescriptorSink out(fd);
    const bool produced = produce([&](const void* data, size_t size) { return out.Write(data, size); });
    int err = out.Finish();
    if (!err && !produced)
        err = EIO;
    if (!err && std::rename(tmp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err)
        unlink(tmp.c_str());
    ReleaseTemporary(slot);
    if (err) {
        error = Describe(kCannotWriteFile, path, err);
        return false;
    }
    return true;
}

}  // namespace

Message FileHead(std::string_view head, const std::string& path)
{
    return Message().Phrase(head).Literal(" \"" + path + "\": ");
}

Message FileMessage(std::string_view head, const std::string& path, std::string_view phrase)
{
    return FileHead(head, path).Phrase(phrase);
}

Message FileFailure(std::string_view head, const std::string& path, std::string_view systemReason)
{
    return FileHead(head, path).Reason(systemReason);
}

const std::vector<std::string_view>& FileMessagePhrases()
{
    static const std::vector<std::string_view> phrases = {
        kCannotOpenFile, kCannotReadFile, kFileTooLarge, kCannotWriteFile, kCannotWriteStandardOutput,
        kNoRecordingOpen, kWouldReplaceRecording, kWouldReplaceRunLibrary,
        // The loader's reasons: its size limits ("... nejvýše N minut", "...
        // nejvýše N intervalů") and a recording that is no plain file.
        kLengthLimitWords, kLengthLimitUnit, kDigLimitWords, kDigLimitUnit,
        "není obyčejný soubor",
    };
    return phrases;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, Message& error, size_t limit)
{
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = Describe(kCannotOpenFile, path, errno);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        std::fclose(f);
        error = Describe(kCannotReadFile, path, err ? err : EINVAL);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t wanted = size < limit ? size : limit;
    try {
        out.resize(wanted);
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        error = Describe(kFileTooLarge, path, ENOMEM);
        return false;
    }
    size_t got = 0;
    while (got < wanted) {
        const size_t n = std::fread(out.data() + got, 1, wanted - got, f);
        if (n == 0)
            break;
        got += n;
    }
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        out.clear();
        error = Describe(kCannotReadFile, path, err ? err : EIO);
        return false;
    }
    out.resize(got);  // the file may have shrunk meanwhile
    return true;
}

std::string TakeRecordingPath(const std::string& path)
{
    // Absolute without resolving links; "." parts are dropped ("./run.wav"),
    // ".." parts kept, as a link before them would change their meaning.
    if (path.empty()) {
        const std::lock_guard lock(recordingMutex);
        recordingPath.clear();
        return path;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::filesystem::path whole;
    for (const auto& part : ec ? std::filesystem::path(path) : absolute)
        if (part != ".")
            whole /= part;
    std::string result = whole.empty() ? path : whole.string();
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    const std::lock_guard lock(recordingMutex);
    recordingPath = result;
    return result;
}

void ProtectFromOutputs(const std::vector<std::string>& paths)
{
    const std::lock_guard lock(protectedMutex);
    for (const std::string& p : paths)
        if (!p.empty() && std::find(protectedPaths.begin(), protectedPaths.end(), p) == protectedPaths.end())
            protectedPaths.push_back(p);
}

bool IsProtectedFromOutputs(const std::string& path)
{
    std::vector<std::string> paths;
    {
        const std::lock_guard lock(protectedMutex);
        paths = protectedPaths;
    }
    if (paths.empty())
        return false;
    std::string target;
    if (!FollowLinks(path, target))
        target = path;
    for (const std::string& p : paths) {
        std::string guarded;
        if (!FollowLinks(p, guarded))
            guarded = p;
        if (SameFile(target, guarded))
            return true;
    }
    return false;
}

mode_t CurrentUmask()
{
    // Linux tells it in /proc/self/status ("Umask:\t0022"); umask() itself
    // can only be read by changing it for every thread of the process.
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(f);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8) & 0777);
            }
        }
        std::fclose(f);
    }
    return 022;
}

bool WriteFileSafely(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     Message& error)
{
    std::string target;
    if (!FollowLinks(path, target)) {
        error = Describe(kCannotWriteFile, path, errno);
        return false;
    }
    if (IsTheRecording(target)) {
        error = FileMessage(kCannotWriteFile, path, kWouldReplaceRecording);
        return false;
    }
    if (IsProtectedFromOutputs(target)) {
        error = FileMessage(kCannotWriteFile, path, kWouldReplaceRunLibrary);
        return false;
    }
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = Describe(kCannotWriteFile, path, EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode))
            return WriteInPlace(path, target, produce, error);
    }
    return WriteThroughTemporary(path, target, produce, error);
}

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, Message& error)
{
    return WriteFileSafely(path, [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); }, error);
}

void InstallWriteSignalHandling()
{
    std::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN)
            continue;  // started with the signal ignored (nohup, background): keep it so
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace ventrolla
