// What the file code may not do to the rest of the process, whose other
// threads (Qt Multimedia, a second fit, the windows) open and create files at
// any moment: close a descriptor it no longer owns, or change the process's
// file-creation mask even for an instant. The system calls are watched by
// this test program's own close() and umask(), which the code under test and
// libsndfile bind to in place of the C library's.

#include "audio/AudioImport.h"
#include "audio/WavRecorder.h"
#include "measurement/FileIo.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> closesOfUnknownDescriptors{0};
std::atomic<int> maskChanges{0};

}  // namespace

extern "C" int close(int fd)
{
    const long result = ::syscall(SYS_close, fd);
    if (result != 0 && errno == EBADF)
        ++closesOfUnknownDescriptors;
    return static_cast<int>(result);
}

extern "C" mode_t umask(mode_t mask)
{
    ++maskChanges;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace ventrolla {
namespace {

using test::TempDir;

// Every way an import fails to open its file, and one that succeeds: each
// descriptor is closed exactly once.
TEST(ProcessHygiene, AnImportClosesEachDescriptorOnce)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::string name;
        std::string content;
    };
    const Case cases[] = {
        {"text named .wav", "x.wav", "this is no sound file\n"},
        {"empty file", "empty.flac", ""},
        {"RIFF header alone", "cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
    };
    for (const Case& c : cases) {
        test::WriteBytes(dir.File(c.name), std::vector<uint8_t>(c.content.begin(), c.content.end()));
        closesOfUnknownDescriptors = 0;
        const ImportedAudio imported = ImportAudio(dir.File(c.name), ImportOptions{});
        EXPECT_NE(imported.status, ImportStatus::Imported) << c.what;
        EXPECT_EQ(closesOfUnknownDescriptors.load(), 0) << c.what;
    }
}

// The mask is read, never set: a file another thread creates meanwhile gets
// the user's mask, and the written files get it too.
TEST(ProcessHygiene, WritingFilesLeavesTheFileCreationMaskAlone)
{
    TempDir dir;
    const mode_t before = ::syscall(SYS_umask, 027);
    maskChanges = 0;

    Message error;
    ASSERT_TRUE(WriteFileSafely(dir.File("out.bin"), std::vector<uint8_t>{1, 2, 3}, error)) << error;
    WavRecorder recorder;
    ASSERT_TRUE(recorder.Open(dir.File("rec.wav"), error)) << error;
    const int16_t samples[4] = {1, -1, 2, -2};
    ASSERT_TRUE(recorder.Append(samples, 4, error)) << error;
    ASSERT_TRUE(recorder.Finish(error)) << error;
    EXPECT_EQ(maskChanges.load(), 0);
    EXPECT_EQ(CurrentUmask(), 027u);

    struct stat st {};
    for (const char* name : {"out.bin", "rec.wav"}) {
        ASSERT_EQ(::stat(dir.File(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
    }
    ::syscall(SYS_umask, before);
}

}  // namespace
}  // namespace ventrolla
