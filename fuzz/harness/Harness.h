#pragma once
// The fuzzed entry points of the engine. Each target takes any bytes, feeds
// them to one parser or computing road the way outside data reaches it, and
// checks what must hold afterwards. A broken rule goes to the failure handler
// (by default: print and abort, which is what the fuzzer wants; the regression
// tests install one that reports a test failure instead).
//
// The same code runs under libFuzzer (fuzz/) and in the ordinary test suite
// (tests/fuzz_regressions), which replays the seeds and every kept input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla::fuzz {

using Bytes = std::vector<uint8_t>;

struct Target {
    std::string_view name;
    void (*run)(const uint8_t* data, size_t size);
    // A small seed corpus, built from the same helpers the tests use.
    std::vector<Bytes> (*seeds)();
};

// Every target, in a fixed order.
const std::vector<Target>& AllTargets();
// The target of that name, or nullptr.
const Target* FindTarget(std::string_view name);

// A broken rule: `what` names it.
using FailureHandler = void (*)(const char* what, const char* file, int line);
FailureHandler SetFailureHandler(FailureHandler handler);
void Fail(const char* what, const char* file, int line);

// A folder for the files a target writes, private to this process and removed
// when it ends.
const std::string& ScratchFolder();

// The targets (one file each under harness/).
void RunLoader(const uint8_t* data, size_t size);
std::vector<Bytes> LoaderSeeds();
void RunAnalysis(const uint8_t* data, size_t size);
std::vector<Bytes> AnalysisSeeds();
void RunRecompute(const uint8_t* data, size_t size);
std::vector<Bytes> RecomputeSeeds();
void RunNumber(const uint8_t* data, size_t size);
std::vector<Bytes> NumberSeeds();
void RunDataTxt(const uint8_t* data, size_t size);
std::vector<Bytes> DataTxtSeeds();
void RunGridDefinition(const uint8_t* data, size_t size);
std::vector<Bytes> GridDefinitionSeeds();
void RunTranslator(const uint8_t* data, size_t size);
std::vector<Bytes> TranslatorSeeds();
void RunLanguageCode(const uint8_t* data, size_t size);
std::vector<Bytes> LanguageCodeSeeds();

}  // namespace ventrolla::fuzz

#define FUZZ_CHECK(cond)                                            \
    do {                                                            \
        if (!(cond))                                                \
            ::ventrolla::fuzz::Fail(#cond, __FILE__, __LINE__);     \
    } while (0)
