// Two programs keeping runs into one library at the same time, from a file
// that neither has made yet: each keeps 200 runs, and all 400 are there
// afterwards, each with its own curves.

#include "RunFixtures.h"
#include "runs/RunLibrary.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace ventrolla {
namespace {

constexpr int kProcesses = 2;
constexpr int kRunsEach = 200;

std::string RunName(int process, int i)
{
    return "proces " + std::to_string(process) + " běh " + std::to_string(i);
}

int Seed(int process, int i)
{
    return process * 1000 + i;
}

// Runs `body` in `count` child processes that all begin at the same moment
// (each waits for the end of one pipe), and returns each one's exit status,
// -1 for a child that did not end by itself.
std::vector<int> RunTogether(int count, const std::function<int(int process)>& body)
{
    int start[2];
    if (pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    for (int process = 0; process < count; ++process) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char byte = 0;
            (void)!read(start[0], &byte, 1);
            _exit(body(process));
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // end of file: every child reads it and starts
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
        statuses.push_back(ended ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

TEST(TwoProcesses, EachKeeps200RunsAtOnceAndAll400AreThere)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    const auto begun = std::chrono::steady_clock::now();
    const std::vector<int> statuses = RunTogether(kProcesses, [&](int process) {
        int failures = 0;
        // SQLite's lock is not fair: a process keeping run after run can hold
        // off the other longer than the program's 5 s wait on a loaded
        // machine (a locked library is then reported, not lost). What counts
        // here is that nothing is lost or mixed, so the two wait as long as
        // it takes.
        RunLibrary library(path, 120000);
        for (int i = 0; i < kRunsEach; ++i) {
            KeptRun run = test::SampleRun(RunName(process, i), Seed(process, i), 99);
            RunError error;
            if (!library.Keep(run, error)) {
                ++failures;
                std::cerr << error << "\n";
            }
        }
        return failures == 0 ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(kProcesses, 0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::cout << kProcesses << " x " << kRunsEach << " runs kept in " << seconds << " s\n";

    RunLibrary library(path);
    ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(library.List(runs, error)) << error;
    ASSERT_EQ(runs.size(), static_cast<size_t>(kProcesses * kRunsEach));
    std::set<std::string> names;
    std::set<int64_t> ids;
    for (const RunSummary& r : runs) {
        names.insert(r.name);
        ids.insert(r.id);
    }
    EXPECT_EQ(ids.size(), runs.size());
    for (int process = 0; process < kProcesses; ++process) {
        for (int i = 0; i < kRunsEach; ++i)
            EXPECT_TRUE(names.count(RunName(process, i))) << RunName(process, i);
    }
    for (const RunSummary& r : runs) {
        KeptRun back;
        ASSERT_TRUE(library.Get(r.id, back, error)) << error;
        const size_t space = r.name.find(' ', 7);
        const int process = std::stoi(r.name.substr(7, space - 7));
        const int i = std::stoi(r.name.substr(r.name.rfind(' ') + 1));
        const KeptRun expected = test::SampleRun(r.name, Seed(process, i), 99);
        EXPECT_EQ(back.curves.rpm, expected.curves.rpm) << r.name;
        EXPECT_EQ(back.curves.torque, expected.curves.torque) << r.name;
        EXPECT_EQ(back.vehicle.txtprev2, expected.vehicle.txtprev2) << r.name;
    }
}

// Programs starting together on a library none of them has made yet: one
// makes it and turns on its write-ahead log while the others read it, which
// SQLite answers at once with "busy" rather than through its wait. Every one
// opens it, round after round.
TEST(TwoProcesses, ProgramsOpeningANewLibraryTogetherAllOpenIt)
{
    constexpr int kRounds = 30;
    constexpr int kOpeners = 6;
    test::TempDir dir;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir.File("runs" + std::to_string(round) + ".sqlite");
        for (const int status : RunTogether(kOpeners, [&](int) { return RunLibrary(path, 5000).IsOpen() ? 0 : 1; }))
            refused += status != 0;
    }
    EXPECT_EQ(refused, 0) << "openings refused out of " << kRounds * kOpeners;
}

}  // namespace
}  // namespace ventrolla
