#pragma once
// The file a capture is written into as it comes: a 44,100 Hz 16-bit mono
// WAV, written to a temporary file in the target's folder and renamed over
// the target once finished, with the header's sizes patched then. When a
// write fails (a full disk) the samples written whole so far are kept, and
// Finish still makes them a valid WAV under the target's name.

#include "measurement/Message.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ventrolla {

class WavRecorder {
public:
    WavRecorder() = default;
    ~WavRecorder();  // a recorder never finished removes its temporary file
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Creates the temporary file beside `path` and writes an empty header. A
    // symbolic link is followed to the file it names; a target that exists
    // and is not a plain file is refused. On failure returns false and a
    // message naming the file.
    bool Open(const std::string& path, Message& error);

    // Appends samples. After a failed write (the message names the file and
    // the system's reason) every later call fails at once; the file keeps the
    // whole samples written before.
    // Every kHeaderUpdateSamples the header's sizes are brought up to date.
    bool Append(const int16_t* samples, size_t count, Message& error);
    static constexpr uint64_t kHeaderUpdateSamples = 44100 / 2;

    // Writes the header's sizes, flushes the file to the disk and renames it
    // over the target. False with a message when that fails (the temporary
    // file then stays, named in the message).
    bool Finish(Message& error);

    // Removes the temporary file without touching the target.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return failed_; }
    uint64_t SamplesWritten() const { return samples_; }
    const std::string& TargetPath() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    uint64_t samples_ = 0;
    uint64_t headerSamples_ = 0;  // the samples the header in the file counts
    std::string target_;
    std::string temporary_;
};

}  // namespace ventrolla
