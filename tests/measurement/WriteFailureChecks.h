#pragma once
// Checks shared by the tests of the file writers: a failed write must leave the
// earlier file whole, name the file in its message and leave nothing behind.
//
//   a folder in the way   the output's name is taken by a folder
//   a full disk           the writer runs in a child process whose files may
//                         not grow beyond a few bytes (RLIMIT_FSIZE), so every
//                         write fails part-way, as on a full disk
//   a read-only folder    the writer runs in a child process; under root the
//                         child first becomes "nobody", as root writes into a
//                         read-only folder all the same

#include "measurement/Message.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ventrolla::test {

// Writes the output; returns false and a message on failure.
using Writer = std::function<bool(Message& error)>;

inline size_t EntriesIn(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

inline void ExpectFolderInTheWayIsReported(const std::string& output, const Writer& write)
{
    const std::string folder = std::filesystem::path(output).parent_path().string();
    std::filesystem::create_directory(output);
    WriteBytes(output + "/inside.txt", {'k', 'e', 'e', 'p'});
    const size_t entries = EntriesIn(folder);
    Message error;
    EXPECT_FALSE(write(error)) << output;
    EXPECT_NE(error.Text().find(output), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(output));
    EXPECT_EQ(ReadText(output + "/inside.txt"), "keep");
    EXPECT_EQ(EntriesIn(folder), entries) << "a temporary file was left behind";
}

// The child's answers.
enum ChildOutcome { kFailedNamingTheFile = 10, kFailedWithoutName = 11, kWritten = 12, kNoOtherUser = 13 };

// Runs the writer in a child process after `prepare` (which may make the
// child's writes fail) and returns its outcome.
inline int WriteInChild(const std::string& output, const Writer& write, const std::function<bool()>& prepare)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!prepare())
            _exit(kNoOtherUser);
        Message error;
        const bool written = write(error);
        _exit(written ? kWritten : error.Text().find(output) != std::string::npos ? kFailedNamingTheFile : kFailedWithoutName);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;  // the writer did not survive
    return WEXITSTATUS(status);
}

inline void ExpectFullDiskKeepsTheEarlierFile(const std::string& output, const Writer& write)
{
    const std::string folder = std::filesystem::path(output).parent_path().string();
    const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    WriteBytes(output, earlier);
    const size_t entries = EntriesIn(folder);

    const int outcome = WriteInChild(output, write, [] {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 10;
        return setrlimit(RLIMIT_FSIZE, &small) == 0;
    });
    EXPECT_EQ(outcome, kFailedNamingTheFile) << output;
    EXPECT_EQ(ReadBytes(output), earlier) << "the earlier file was damaged";
    EXPECT_EQ(EntriesIn(folder), entries) << "a temporary file was left behind";
}

// Root writes into a read-only folder all the same, so when the tests run as
// root the child gives up root first and writes as the user "nobody".
inline void ExpectReadOnlyFolderKeepsTheEarlierFile(const std::string& output, const Writer& write)
{
    const std::string folder = std::filesystem::path(output).parent_path().string();
    const std::vector<uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    WriteBytes(output, earlier);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const int outcome = WriteInChild(output, write, [] {
        if (geteuid() != 0)
            return true;
        constexpr uid_t kNobody = 65534;
        return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
    });
    chmod(folder.c_str(), 0700);
    if (outcome == kNoOtherUser)
        GTEST_SKIP() << "running as root without a way to write as another user";
    EXPECT_EQ(outcome, kFailedNamingTheFile) << output;
    EXPECT_EQ(ReadBytes(output), earlier);
}

}  // namespace ventrolla::test
