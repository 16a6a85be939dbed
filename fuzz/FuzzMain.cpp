// One libFuzzer target; VENTROLLA_FUZZ_TARGET names the harness it runs.
//
//   fuzz_<target> [libFuzzer options] CORPUS...   fuzz
//   fuzz_<target> --write-seeds=DIR               write the seed corpus and exit

#include "harness/Harness.h"

#include "support/Fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const ventrolla::fuzz::Target& TheTarget()
{
    static const ventrolla::fuzz::Target* target = ventrolla::fuzz::FindTarget(VENTROLLA_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", VENTROLLA_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

int WriteSeeds(const std::string& dir)
{
    std::filesystem::create_directories(dir);
    int k = 0;
    for (const auto& seed : TheTarget().seeds()) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%03d", k++);
        ventrolla::test::WriteBytes(dir + name, seed);
    }
    std::printf("%d seeds of %s written to %s\n", k, VENTROLLA_FUZZ_TARGET, dir.c_str());
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    constexpr const char* kOption = "--write-seeds=";
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], kOption, std::strlen(kOption)) == 0)
            std::exit(WriteSeeds((*argv)[i] + std::strlen(kOption)));
    TheTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TheTarget().run(data, size);
    return 0;
}
