// The batch command on a run whose power calculation cannot finish: it says
// which box (and option) holds no usable number, exits with 2 and writes
// nothing from the partial lists.

#include "support/Fixtures.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ventrolla {
namespace {

int RunProgram(const test::TempDir& dir, const std::vector<std::string>& args)
{
    return test::RunProgram(VENTROLLA_EXE, dir, args).status;
}

TEST(BatchPowerFailure, AnUnusableBoxExitsWithTwoNamingItAndWritesNothing)
{
    test::TempDir dir;
    const std::string run = dir.File("run.wav");
    ASSERT_EQ(RunProgram(dir, {"demo", run}), 0);

    const struct { std::vector<std::string> options; const char* box; const char* option; } cases[] = {
        {{"--gear", "0"}, "\"Převod stupně:\"", "(--gear)"},
        {{"--final-drive", "x"}, "\"Stálý převod:\"", "(--final-drive)"},
        {{"--pressure", "0"}, "\"Tlak vzduchu hpa:\"", "(--pressure)"},
        {{"--losses", "100"}, "\"Ztráty v %\"", "(--losses)"},
        {{"--mass", "0"}, "\"Váha vozu v kg:\"", "(--mass)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<std::string> args = {"analyse", run, "--summary", "--json", "--export", "dat,bmp"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(RunProgram(dir, args), 2);
        const std::string err = test::ReadText(dir.File("stderr"));
        EXPECT_NE(err.find("Výkon nelze spočítat."), std::string::npos) << err;
        EXPECT_NE(err.find(c.box), std::string::npos) << err;
        EXPECT_NE(err.find(c.option), std::string::npos) << err;
        EXPECT_EQ(test::ReadText(dir.File("stdout")), "");
        EXPECT_FALSE(std::filesystem::exists(run + ".dat"));
        EXPECT_FALSE(std::filesystem::exists(run + ".bmp"));
    }

    // With usable boxes the same run finishes as before.
    EXPECT_EQ(RunProgram(dir, {"analyse", run, "--summary", "--export", "dat"}), 0);
    EXPECT_NE(test::ReadText(dir.File("stdout")).find("max power: "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(run + ".dat"));
}

}  // namespace
}  // namespace ventrolla
