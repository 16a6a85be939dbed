// Nothing stored is lost: a damaged file is moved aside (never over another
// file) and a fresh library made; a read-only file can be read but not
// written; a library locked by another program and a full disk fail the write
// with a message naming the file and leave the earlier runs whole. The store
// reports; the process carrying on is the point of each child process here.

#include "RunFixtures.h"
#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"
#include "support/Fixtures.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ventrolla {
namespace {

using test::SampleRun;

// Keeps `count` runs and returns their ids.
std::vector<int64_t> KeepRuns(const std::string& path, int count, int samples = 99)
{
    RunLibrary library(path);
    EXPECT_TRUE(library.IsOpen()) << library.OpenMessage();
    std::vector<int64_t> ids;
    for (int i = 0; i < count; ++i) {
        KeptRun run = SampleRun("běh " + std::to_string(i), i, samples);
        RunError error;
        EXPECT_TRUE(library.Keep(run, error)) << error;
        ids.push_back(run.id);
    }
    return ids;
}

// The runs are all there, whole, and the file passes SQLite's check.
void ExpectRunsIntact(const std::string& path, const std::vector<int64_t>& ids, int samples = 99)
{
    EXPECT_EQ(test::QueryValue(path, "PRAGMA integrity_check"), "ok");
    RunLibrary library(path);
    ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
    EXPECT_TRUE(library.OpenMessage().empty()) << library.OpenMessage();
    EXPECT_TRUE(library.MovedAsideTo().empty());
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(library.List(runs, error)) << error;
    EXPECT_EQ(runs.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        KeptRun back;
        ASSERT_TRUE(library.Get(ids[i], back, error)) << error;
        const KeptRun expected = SampleRun("běh " + std::to_string(i), static_cast<int>(i), samples);
        EXPECT_EQ(back.name, expected.name);
        EXPECT_EQ(back.curves.power, expected.curves.power);
        EXPECT_EQ(back.curves.torque, expected.curves.torque);
    }
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- Damaged files -------------------------------------------------------

TEST(LibraryFailures, ADamagedFileIsMovedAsideWholeAndAFreshLibraryMade)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"not SQLite", [](const std::string& path) {
             test::WriteBytes(path, std::vector<uint8_t>(5000, 'x'));
         }},
        {"a page of a table overwritten", [](const std::string& path) {
             KeepRuns(path, 40);
             std::vector<uint8_t> bytes = test::ReadBytes(path);
             ASSERT_GT(bytes.size(), 4u * 4096);
             std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 3 * 4096, 0xA5);  // pages 2 and 3 after their type byte
             test::WriteBytes(path, bytes);
         }},
        {"not SQLite, with a journal beside it", [](const std::string& path) {
             test::WriteBytes(path, std::vector<uint8_t>(5000, 'x'));
             test::WriteBytes(path + "-wal", std::vector<uint8_t>(700, 'w'));
         }},
        {"a page that nothing uses", [](const std::string& path) {
             KeepRuns(path, 3);
             std::vector<uint8_t> bytes = test::ReadBytes(path);
             const size_t pageSize = static_cast<size_t>(bytes[16] << 8 | bytes[17]);
             bytes[31] = static_cast<uint8_t>(bytes[31] + 1);  // pages in the file (big-endian at 28)
             bytes.resize(bytes.size() + pageSize, 0);
             test::WriteBytes(path, bytes);
         }},
        {"the header overwritten", [](const std::string& path) {
             KeepRuns(path, 3);
             std::vector<uint8_t> bytes = test::ReadBytes(path);
             std::fill(bytes.begin(), bytes.begin() + 100, 0);
             test::WriteBytes(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.File("runs.sqlite");
        c.damage(path);
        const std::vector<uint8_t> damaged = test::ReadBytes(path);
        const bool journal = fs::exists(path + "-wal");
        const std::vector<uint8_t> journalBytes = journal ? test::ReadBytes(path + "-wal") : std::vector<uint8_t>{};

        RunLibrary library(path);
        ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
        const std::string aside = library.MovedAsideTo();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
        EXPECT_EQ(test::ReadBytes(aside), damaged) << "the damaged file was changed";
        if (journal) {
            EXPECT_EQ(test::ReadBytes(aside + "-wal"), journalBytes) << "its journal goes with it";
        }
        const std::string message = RunErrorText(library.OpenMessage());
        EXPECT_EQ(message.rfind(kLibraryWasCorrupt, 0), 0u) << message;
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"" + aside + "\""), std::string::npos) << message;

        // The fresh library works.
        std::vector<RunSummary> runs;
        RunError error;
        ASSERT_TRUE(library.List(runs, error)) << error;
        EXPECT_TRUE(runs.empty());
        KeptRun run = SampleRun("nový");
        EXPECT_TRUE(library.Keep(run, error)) << error;
    }
}

TEST(LibraryFailures, ASecondDamagedFileNeverReplacesTheFirstOneMovedAside)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    std::vector<std::string> asides;
    for (const char fill : {'a', 'b', 'c'}) {
        test::WriteBytes(path, std::vector<uint8_t>(3000, static_cast<uint8_t>(fill)));
        RunLibrary library(path);
        ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
        asides.push_back(library.MovedAsideTo());
    }
    // Within the same second the names differ all the same.
    for (size_t i = 0; i < asides.size(); ++i) {
        EXPECT_EQ(test::ReadBytes(asides[i]), std::vector<uint8_t>(3000, static_cast<uint8_t>('a' + i))) << asides[i];
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(asides[i], asides[j]);
    }
}

// --- Read-only -----------------------------------------------------------

TEST(LibraryFailures, AReadOnlyLibraryIsReadButNeverWritten)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    const std::vector<int64_t> ids = KeepRuns(path, 2);
    const std::vector<uint8_t> before = test::ReadBytes(path);
    const std::vector<std::string> files = FilesIn(dir.path());
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);

    // 0: as expected; 1..: the step that went wrong.
    const int outcome = test::RunInChild(test::BecomeNobodyWhenRoot, [&] {
        RunLibrary library(path);
        if (!library.IsOpen() || !library.IsReadOnly())
            return 1;
        if (RunErrorText(library.OpenMessage()).find(path) == std::string::npos ||
            RunErrorText(library.OpenMessage()).find(kLibraryReadOnly) == std::string::npos)
            return 2;
        std::vector<RunSummary> runs;
        RunError error;
        if (!library.List(runs, error) || runs.size() != 2)
            return 3;
        KeptRun back;
        if (!library.Get(ids[1], back, error) || back.curves.power != SampleRun("x", 1).curves.power)
            return 4;
        KeptRun run = SampleRun("nový");
        if (library.Keep(run, error) || RunErrorText(error).find(path) == std::string::npos ||
            RunErrorText(error).find(kReasonReadOnly) == std::string::npos)
            return 5;
        if (library.Delete(ids[0], error) || library.Rename(ids[0], "x", error))
            return 6;
        return 0;
    });
    chmod(dir.path().c_str(), 0700);
    chmod(path.c_str(), 0644);
    if (outcome == 125)
        GTEST_SKIP() << "running as root without a way to become another user";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(FilesIn(dir.path()), files) << "a file was moved or left behind";
}

TEST(LibraryFailures, NoLibraryIsMadeInAReadOnlyFolder)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const int outcome = test::RunInChild(test::BecomeNobodyWhenRoot, [&] {
        RunLibrary library(path);
        RunError error;
        KeptRun run = SampleRun("nový");
        if (library.IsOpen() || RunErrorText(library.OpenMessage()).find(path) == std::string::npos)
            return 1;
        return library.Keep(run, error) || RunErrorText(error) != RunErrorText(library.OpenMessage()) ? 2 : 0;
    });
    chmod(dir.path().c_str(), 0700);
    if (outcome == 125)
        GTEST_SKIP() << "running as root without a way to become another user";
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

// --- Locked --------------------------------------------------------------

// Another process holds the library locked until told to let go.
class LockHolder {
public:
    // `statements` run on a plain connection; the lock is held after them.
    LockHolder(const std::string& path, std::vector<QString> statements)
    {
        if (pipe(ready_) != 0 || pipe(release_) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            char byte = 0;
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
                db.setDatabaseName(QString::fromStdString(path));
                ok = db.open();
                QSqlQuery query(db);
                for (const QString& s : statements)
                    ok = ok && query.exec(s);
                byte = ok ? 'y' : 'n';
                (void)!write(ready_[1], &byte, 1);
                (void)!read(release_[0], &byte, 1);
                query.exec("ROLLBACK");
            }
            _exit(ok ? 0 : 1);
        }
        char byte = 0;
        held_ = read(ready_[0], &byte, 1) == 1 && byte == 'y';
    }
    ~LockHolder() { Release(); }
    bool Held() const { return held_; }
    void Release()
    {
        if (child_ <= 0)
            return;
        const char byte = 'g';
        (void)!write(release_[1], &byte, 1);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = 0;
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
            close(fd);
    }

private:
    int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

TEST(LibraryFailures, AWriteWaitsForTheBusyTimeoutThenNamesTheLockedFile)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    const std::vector<int64_t> ids = KeepRuns(path, 2);
    LockHolder holder(path, {"BEGIN EXCLUSIVE", "INSERT INTO vehicles VALUES ('held', '{}', 'now')"});
    ASSERT_TRUE(holder.Held());

    RunLibrary library(path, 300);
    ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(library.List(runs, error)) << error;  // readers go on beside a writer
    EXPECT_EQ(runs.size(), 2u);

    KeptRun run = SampleRun("čeká");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(library.Keep(run, error));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_NE(RunErrorText(error).find("\"" + path + "\""), std::string::npos) << error;
    EXPECT_NE(RunErrorText(error).find(kReasonLocked), std::string::npos) << error;
    EXPECT_FALSE(library.Delete(ids[0], error));
    EXPECT_NE(RunErrorText(error).find(kReasonLocked), std::string::npos) << error;

    holder.Release();
    EXPECT_TRUE(library.Keep(run, error)) << error;
    ASSERT_TRUE(library.List(runs, error)) << error;
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(test::QueryValue(path, "SELECT count(*) FROM vehicles"), "0");
}

TEST(LibraryFailures, ALibraryLockedAtOpeningIsReportedAndNeverMovedAside)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    const std::vector<int64_t> ids = KeepRuns(path, 2);
    {
        // Exclusive locking mode: after its first write the holder keeps every
        // other connection out, readers included.
        LockHolder holder(path, {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE",
                                 "INSERT INTO vehicles VALUES ('held', '{}', 'now')"});
        ASSERT_TRUE(holder.Held());
        RunLibrary library(path, 200);
        EXPECT_FALSE(library.IsOpen());
        EXPECT_NE(RunErrorText(library.OpenMessage()).find("\"" + path + "\""), std::string::npos) << library.OpenMessage();
        EXPECT_NE(RunErrorText(library.OpenMessage()).find(kReasonLocked), std::string::npos) << library.OpenMessage();
        EXPECT_TRUE(library.MovedAsideTo().empty());
        std::vector<RunSummary> runs;
        RunError error;
        EXPECT_FALSE(library.List(runs, error));
    }
    for (const std::string& name : FilesIn(dir.path()))
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    ExpectRunsIntact(path, ids);
}

// --- Full disk -----------------------------------------------------------

TEST(LibraryFailures, AFullDiskFailsTheKeepAndLeavesTheEarlierRunsWhole)
{
    // File size limits: nothing fits; part of a large run fits.
    for (const rlim_t limit : {rlim_t{10}, rlim_t{60000}}) {
        SCOPED_TRACE(limit);
        test::TempDir dir;
        const std::string path = dir.File("runs.sqlite");
        const std::vector<int64_t> ids = KeepRuns(path, 3);
        const int outcome = test::RunInChild([] { return true; }, [&] {
            RunLibrary library(path);
            if (!library.IsOpen())
                return 1;
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = limit;
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                return 2;
            KeptRun big = SampleRun("velký", 7, 40000);
            RunError error;
            if (library.Keep(big, error))
                return 3;
            if (RunErrorText(error).find("\"" + path + "\"") == std::string::npos || RunErrorText(error).rfind(kLibraryCannotWrite, 0) != 0)
                return 4;
            // The store goes on: reading still works.
            std::vector<RunSummary> runs;
            return library.List(runs, error) && runs.size() == 3 ? 0 : 5;
        });
        EXPECT_EQ(outcome, 0);
        ExpectRunsIntact(path, ids);
        RunLibrary library(path);
        KeptRun later = SampleRun("později");
        RunError error;
        EXPECT_TRUE(library.Keep(later, error)) << error;
    }
}

}  // namespace
}  // namespace ventrolla
