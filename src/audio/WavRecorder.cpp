#include "audio/WavRecorder.h"

#include "audio/SampleFormat.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ventrolla {

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size, size_t& written)
{
    written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WavRecorder::~WavRecorder()
{
    Abandon();
}

bool WavRecorder::Open(const std::string& path, Message& error)
{
    Abandon();
    failed_ = false;
    samples_ = 0;
    headerSamples_ = 0;
    target_ = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Follow the link, so the file it names gets the recording.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target_ = resolved;
    }
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = FileMessage(kCannotWriteFile, path, kNotAPlainFile);
        return false;
    }
    if (IsProtectedFromOutputs(target_)) {
        error = FileMessage(kCannotWriteFile, path, kWouldReplaceRunLibrary);
        return false;
    }
    std::string name = FolderOf(target_) + "/.vrec-XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        error = FileFailure(kCannotWriteFile, path, std::strerror(errno));
        return false;
    }
    temporary_ = pattern.data();
    // mkstemp creates 0600; give the file the usual permissions of a new file.
    ::fchmod(fd_, 0666 & ~CurrentUmask());
    const std::vector<uint8_t> header = Wav16MonoHeader(0);
    size_t written = 0;
    if (!WriteAll(fd_, header.data(), header.size(), written)) {
        error = FileFailure(kCannotWriteFile, path, std::strerror(errno));
        Abandon();
        return false;
    }
    return true;
}

bool WavRecorder::Append(const int16_t* samples, size_t count, Message& error)
{
    if (fd_ < 0 || failed_) {
        error = FileFailure(kCannotWriteFile, target_, std::strerror(fd_ < 0 ? EBADF : EIO));
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * count);
    AppendPcm16(bytes, samples, count);
    size_t written = 0;
    if (!WriteAll(fd_, bytes.data(), bytes.size(), written)) {
        const int reason = errno;
        failed_ = true;
        samples_ += written / 2;
        // Keep whole samples only, so the file stays a valid recording.
        if (written % 2 != 0 && ::ftruncate(fd_, static_cast<off_t>(kWavHeaderBytes + 2 * samples_)) == 0)
            ::lseek(fd_, 0, SEEK_END);
        error = FileFailure(kCannotWriteFile, target_, std::strerror(reason));
        return false;
    }
    samples_ += count;
    // Now and then the header's sizes follow the data, so a recording whose
    // program is killed outright is still readable up to the last update.
    if (samples_ - headerSamples_ >= kHeaderUpdateSamples) {
        const std::vector<uint8_t> header = Wav16MonoHeader(2 * samples_);
        if (::pwrite(fd_, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()))
            headerSamples_ = samples_;
    }
    return true;
}

bool WavRecorder::Finish(Message& error)
{
    if (fd_ < 0) {
        error = FileFailure(kCannotWriteFile, target_, std::strerror(EBADF));
        return false;
    }
    const std::vector<uint8_t> header = Wav16MonoHeader(2 * samples_);
    size_t written = 0;
    bool ok = ::lseek(fd_, 0, SEEK_SET) == 0 && WriteAll(fd_, header.data(), header.size(), written);
    ok = ok && ::fsync(fd_) == 0;
    int reason = ok ? 0 : errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    fd_ = -1;
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        error = FileFailure(kCannotWriteFile, target_, std::strerror(reason)).Literal(" (" + temporary_ + ")");
        temporary_.clear();  // kept: it holds the recording
        return false;
    }
    temporary_.clear();
    return true;
}

void WavRecorder::Abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace ventrolla
