// Replays the fuzz targets' inputs through their harness: the seed corpus of
// each target, and every input that once broke a rule (kept in
// inputs/<target>/, one file each, named after what it found).

#include "Harness.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ventrolla {
namespace {

std::string& CurrentInput()
{
    static std::string name;
    return name;
}

void ReportFailure(const char* what, const char* file, int line)
{
    ADD_FAILURE_AT(file, line) << "broken rule " << what << " for input " << CurrentInput();
}

class FuzzRegression : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { previous_ = fuzz::SetFailureHandler(ReportFailure); }
    void TearDown() override { fuzz::SetFailureHandler(previous_); }
    const fuzz::Target& Target() const { return *fuzz::FindTarget(GetParam()); }

private:
    fuzz::FailureHandler previous_ = nullptr;
};

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const fuzz::Target& t : fuzz::AllTargets())
        names.emplace_back(t.name);
    return names;
}

TEST_P(FuzzRegression, SeedCorpusKeepsEveryRule)
{
    const auto seeds = Target().seeds();
    ASSERT_FALSE(seeds.empty());
    int k = 0;
    for (const auto& seed : seeds) {
        CurrentInput() = "seed " + std::to_string(k++);
        Target().run(seed.data(), seed.size());
    }
}

TEST_P(FuzzRegression, KeptInputsKeepEveryRule)
{
    const std::filesystem::path dir = std::filesystem::path(VENTROLLA_FUZZ_INPUTS) / GetParam();
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no kept inputs for this target in " << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path());
    ASSERT_FALSE(files.empty()) << "an empty folder of kept inputs: " << dir;
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        CurrentInput() = file.filename().string();
        const std::vector<uint8_t> bytes = test::ReadBytes(file.string());
        Target().run(bytes.data(), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FuzzRegressionInputs, EveryFolderNamesATarget)
{
    for (const auto& entry : std::filesystem::directory_iterator(VENTROLLA_FUZZ_INPUTS))
        EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
}

}  // namespace
}  // namespace ventrolla
