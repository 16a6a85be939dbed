// Hostile input to the batch command, run as the real program with its data
// folder (XDG_DATA_HOME) in a temporary folder: outputs aimed at the run
// library, special files and other programs' databases where the library
// should be, control characters in names, failed power with outputs that do
// not need it, repeated runs and impossible lengths.

#include "runs/RunLibrary.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace ventrolla {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramOutcome;

class BatchHostile : public testing::Test {
protected:
    void SetUp() override
    {
        data_ = dir_.File("data");
        recording_ = dir_.File("run.wav");
        ASSERT_EQ(Run({"demo", recording_}).status, 0);
    }

    // The program with a time limit: a hang ends as status 124 (SIGKILL after it).
    Outcome Run(const std::vector<std::string>& args)
    {
        test::ProgramCall call;
        call.environment = "XDG_DATA_HOME=" + test::ShellQuoted(data_);
        call.timeoutSeconds = 60;
        return test::RunProgram(VENTROLLA_EXE, dir_, args, call);
    }

    int64_t Keep(const std::string& name)
    {
        const Outcome o = Run({"analyse", recording_, "--keep", name});
        EXPECT_EQ(o.status, 0) << o.err;
        const size_t digits = o.out.find_last_not_of("0123456789\n");
        return digits == std::string::npos ? 0 : std::atoll(o.out.c_str() + digits + 1);
    }

    std::vector<RunSummary> KeptRuns()
    {
        RunLibrary library(LibraryPath());
        std::vector<RunSummary> runs;
        RunError error;
        EXPECT_TRUE(library.List(runs, error)) << error;
        return runs;
    }

    // SQL straight into a SQLite file, past the library's checks.
    static void Sql(const std::string& path, const std::vector<std::string>& statements)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile");
            db.setDatabaseName(QString::fromStdString(path));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            for (const std::string& s : statements)
                ASSERT_TRUE(query.exec(QString::fromStdString(s))) << s;
        }
        QSqlDatabase::removeDatabase("hostile");
    }

    std::string LibraryPath() const { return data_ + "/Ventrolla/runs.sqlite"; }

    test::TempDir dir_;
    std::string data_, recording_;
};

// No output of any command lands on the library or its journal files, under
// any name: refused with status 1 and the kept run stays.
TEST_F(BatchHostile, NoOutputReplacesTheRunLibrary)
{
    const int64_t id = Keep("kept");
    ASSERT_GT(id, 0);
    fs::create_symlink(LibraryPath(), dir_.File("link.sqlite"));
    const std::string run = std::to_string(id);
    const std::vector<std::string> targets = {LibraryPath(), LibraryPath() + "-wal", LibraryPath() + "-shm",
                                              LibraryPath() + "-journal", dir_.File("link.sqlite"),
                                              data_ + "/Ventrolla/../Ventrolla/runs.sqlite"};
    const std::vector<std::vector<std::string>> commands = {
        {"runs", "compare", run, "--csv"}, {"runs", "compare", run, "--png"}, {"runs", "compare", run, "--svg"},
        {"runs", "compare", run, "--pdf"}, {"analyse", recording_, "--pulses"},
        {"analyse", recording_, "--keep", "again", "--pulses"}, {"import", recording_}, {"demo"},
    };
    const auto before = test::ReadBytes(LibraryPath());
    for (const std::string& target : targets) {
        for (std::vector<std::string> args : commands) {
            args.push_back(target);
            SCOPED_TRACE(args[0] + " " + args[args.size() - 2] + " " + target);
            const Outcome o = Run(args);
            EXPECT_EQ(o.status, 1) << o.err;
            EXPECT_NE(o.err.find("výstup by přepsal knihovnu běhů"), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(target), std::string::npos) << o.err;
        }
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(LibraryPath() + suffix) && fs::file_size(LibraryPath() + suffix) > 0 &&
                     test::ReadText(LibraryPath() + suffix).rfind("index,", 0) == 0)
            << suffix;
    const std::vector<RunSummary> runs = KeptRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "kept");
    EXPECT_TRUE(fs::is_regular_file(LibraryPath()));
    // Beside the library, under another name, the outputs are written.
    EXPECT_EQ(Run({"runs", "compare", run, "--csv", data_ + "/Ventrolla/runs.csv"}).status, 0);
}

// A FIFO, a folder or a device where the library (or its journal) should be:
// refused at once with status 1 and the file named, never waited on.
TEST_F(BatchHostile, ASpecialFileAtTheLibraryPathIsRefused)
{
    const std::vector<std::vector<std::string>> commands = {
        {"runs", "list"}, {"runs", "show", "1"}, {"vehicles", "list"}, {"vehicles", "save", "Fabia"},
        {"analyse", recording_, "--keep", "x"}, {"runs", "compare", "1", "--csv", dir_.File("c.csv")},
    };
    struct Special {
        const char* what;
        std::string suffix;
        bool fifo;  // else a folder
    };
    const Special specials[] = {
        {"fifo", "", true}, {"folder", "", false}, {"fifo as -wal", "-wal", true}, {"fifo as -journal", "-journal", true},
    };
    for (const bool throughLink : {false, true}) {
        for (const Special& s : specials) {
            fs::remove_all(data_);
            fs::create_directories(data_ + "/Ventrolla");
            std::string special = LibraryPath() + s.suffix;
            if (throughLink) {  // the library path a link to the special file
                fs::create_symlink(dir_.File("elsewhere"), special);
                special = dir_.File("elsewhere");
                fs::remove_all(special);
            }
            if (s.fifo)
                ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
            else
                fs::create_directory(special);
            for (const auto& args : commands) {
                SCOPED_TRACE(std::string(s.what) + (throughLink ? " (link) " : " ") + args[0] + " " + args[1]);
                const Outcome o = Run(args);
                EXPECT_EQ(o.status, 1) << o.err;
                EXPECT_NE(o.err.find("není obyčejný soubor"), std::string::npos) << o.err;
                EXPECT_NE(o.err.find(LibraryPath() + s.suffix), std::string::npos) << o.err;
            }
            fs::remove_all(special);
        }
    }
}

// Another program's SQLite database at the library path gets no tables added.
TEST_F(BatchHostile, AnotherProgramsDatabaseIsLeftAlone)
{
    fs::create_directories(data_ + "/Ventrolla");
    Sql(LibraryPath(), {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "INSERT INTO notes (text) VALUES ('mine')"});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"runs", "list"}, {"vehicles", "save", "Fabia"}, {"analyse", recording_, "--keep", "x"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_NE(o.err.find("soubor je databáze jiného programu"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(LibraryPath()), std::string::npos) << o.err;
    }
    QStringList tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
        db.setDatabaseName(QString::fromStdString(LibraryPath()));
        ASSERT_TRUE(db.open());
        tables = db.tables();
    }
    QSqlDatabase::removeDatabase("look");
    EXPECT_EQ(tables, QStringList{"notes"});
    // An empty SQLite file is no other program's: the library is made in it.
    fs::remove(LibraryPath());
    Sql(LibraryPath(), {"PRAGMA user_version=0"});
    EXPECT_EQ(Run({"runs", "list"}).status, 0);
}

// Control characters: refused in new names, written out as escapes where
// names already stored reach a terminal, a tab-separated row or an SVG.
TEST_F(BatchHostile, ControlCharactersInNamesNeverReachTheOutput)
{
    for (const std::string bad : {"a\x1b[2Jb", "bell\x07", "tab\there", "line\nbreak", "c1\xc2\x9b" "31m"}) {
        SCOPED_TRACE(bad);
        const Outcome keep = Run({"analyse", recording_, "--keep", bad});
        EXPECT_EQ(keep.status, 2) << keep.err;
        EXPECT_NE(keep.err.find("jméno nesmí obsahovat řídicí znaky"), std::string::npos) << keep.err;
        const Outcome save = Run({"vehicles", "save", bad});
        EXPECT_EQ(save.status, 2) << save.err;
    }
    EXPECT_TRUE(KeptRuns().empty());

    // Names stored by an older program or another tool.
    const int64_t id = Keep("plain");
    ASSERT_EQ(Run({"vehicles", "save", "car"}).status, 0);
    Sql(LibraryPath(), {"UPDATE runs SET name = 'x' || char(27) || '[2J' || char(7) || char(9) || char(1) || 'y', "
                        "vehicle_name = 'v' || char(10) || 'w'",
                        "UPDATE vehicles SET name = 'car' || char(27) || ']0;title' || char(7)"});
    const Outcome runs = Run({"runs", "list"});
    ASSERT_EQ(runs.status, 0) << runs.err;
    EXPECT_NE(runs.out.find("\t" "x\\x1b[2J\\x07\\t\\x01y\t" "v\\nw\t"), std::string::npos) << runs.out;
    const Outcome vehicles = Run({"vehicles", "list"});
    ASSERT_EQ(vehicles.status, 0) << vehicles.err;
    EXPECT_EQ(vehicles.out.rfind("car\\x1b]0;title\\x07\t", 0), 0u) << vehicles.out;
    for (const Outcome& o : {runs, vehicles}) {
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), o.out == vehicles.out ? 1 : 2);
        EXPECT_EQ(o.out.find_first_of("\x1b\x07\x01"), std::string::npos);
    }

    ASSERT_EQ(Run({"runs", "compare", std::to_string(id), "--svg", dir_.File("c.svg"), "--pdf", dir_.File("c.pdf")}).status,
              0);
    const std::string svg = test::ReadText(dir_.File("c.svg"));
    for (const unsigned char c : svg)
        ASSERT_TRUE(c >= 0x20 || c == '\t' || c == '\n' || c == '\r') << "byte " << int(c) << " in the SVG";
    EXPECT_NE(svg.find("x\\x1b[2J"), std::string::npos);  // the legend shortens the rest
}

// Without the power, the outputs that do not need it are still written, and
// the status is 2 only when one that needs it was asked for (then none of
// those is written). The same for the classic calculation and the physical model.
TEST_F(BatchHostile, OutputsWithoutThePowerAreWrittenWhenThePowerFails)
{
    const std::string pulses = dir_.File("p.csv");
    // Each output by the end of its file's name; the pulse series "p.csv".
    const std::vector<std::string> outputs = {"p.csv", "_digi.dig", "_digi.wav", ".dat", ".csv", ".png"};
    const auto pathOf = [&](const std::string& output) { return output == "p.csv" ? pulses : recording_ + output; };
    struct Case {
        std::vector<std::string> asked;
        int status;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {{"--pulses", pulses}, 0, {"p.csv"}},
        {{"--export", "dig,digiwav"}, 0, {"_digi.dig", "_digi.wav"}},
        {{"--pulses", pulses, "--export", "dig"}, 0, {"p.csv", "_digi.dig"}},
        {{"--pulses", pulses, "--export", "dig,dat"}, 2, {"p.csv", "_digi.dig"}},
        {{"--export", "csv,png"}, 2, {}},
        {{"--pulses", pulses, "--json"}, 2, {"p.csv"}},
        {{"--summary"}, 2, {}},
        {{"--pulses", pulses, "--keep", "no"}, 2, {"p.csv"}},
        {{}, 2, {}},
    };
    const std::vector<std::vector<std::string>> failures = {
        {"--gear", "abc"},
        {"--model", "physical", "--inertia-factor", "0.5"},
    };
    for (const auto& failure : failures) {
        for (const Case& c : cases) {
            for (const std::string& output : outputs)
                fs::remove(pathOf(output));
            std::vector<std::string> args = {"analyse", recording_};
            args.insert(args.end(), failure.begin(), failure.end());
            args.insert(args.end(), c.asked.begin(), c.asked.end());
            std::string trace;
            for (const auto& a : args)
                trace += a + " ";
            SCOPED_TRACE(trace);
            const Outcome o = Run(args);
            EXPECT_EQ(o.status, c.status) << o.err;
            EXPECT_EQ(o.err.empty(), c.status == 0) << o.err;
            EXPECT_TRUE(o.out.empty()) << o.out;
            for (const std::string& output : outputs) {
                const bool wanted = std::find(c.written.begin(), c.written.end(), output) != c.written.end();
                EXPECT_EQ(fs::exists(pathOf(output)), wanted) << output;
            }
        }
    }
    EXPECT_TRUE(KeptRuns().empty());
}

// Small refusals: a run given twice, a recording longer than can be opened.
TEST_F(BatchHostile, RepeatedRunsAndImpossibleLengthsAreRefused)
{
    const int64_t id = Keep("one");
    const std::string run = std::to_string(id);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"runs", "compare", run, run, "--csv", dir_.File("c.csv")}, 64, "given twice"},
        {{"runs", "compare", run, "--baseline", run, run, "--csv", dir_.File("c.csv")}, 64, "given twice"},
        {{"record", dir_.File("r.wav"), "--seconds", "3601"}, 64, "at most 3600"},
        {{"record", dir_.File("r.wav"), "--seconds", "3600.5"}, 64, "at most 3600"},
        {{"record", dir_.File("r.wav"), "--seconds", "1e999"}, 64, "--seconds"},
        {{"record", dir_.File("r.wav"), "--seconds", "3600", "--device", "no such input"}, 2, "no such input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + c.args[3]);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    EXPECT_FALSE(fs::exists(dir_.File("c.csv")));
    EXPECT_FALSE(fs::exists(dir_.File("r.wav")));
}

}  // namespace
}  // namespace ventrolla
