/*
 * Holds the target list, the failure hook that FUZZ_CHECK reaches through Fail, and a per-process
 * scratch folder. Fail calls whichever handler is current, starting as print-and-abort. The folder
 * is made on the first ScratchFolder call and removed by its static object's destructor.
 */
#include "Harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ventrolla::fuzz {

namespace {

void AbortOnFailure(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

FailureHandler& Handler()
{
    // A function-local static, so the default is set before the first Fail or SetFailureHandler
    // call.
    static FailureHandler handler = AbortOnFailure;
    return handler;
}

class Scratch {
public:
    Scratch()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "ventrolla-fuzz-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, so the buffer itself becomes the path;
        // this failure aborts directly, not through the handler.
        if (ec || !mkdtemp(pattern.data()))
            AbortOnFailure("cannot create a scratch folder", __FILE__, __LINE__);
        path_ = pattern;
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::vector<Target>& AllTargets()
{
    static const std::vector<Target> targets = {
        {"loader", RunLoader, LoaderSeeds},
        {"analysis", RunAnalysis, AnalysisSeeds},
        {"recompute", RunRecompute, RecomputeSeeds},
        {"number", RunNumber, NumberSeeds},
        {"datatxt", RunDataTxt, DataTxtSeeds},
        {"griddef", RunGridDefinition, GridDefinitionSeeds},
        {"translator", RunTranslator, TranslatorSeeds},
        {"language_code", RunLanguageCode, LanguageCodeSeeds},
    };
    return targets;
}

const Target* FindTarget(std::string_view name)
{
    for (const Target& t : AllTargets())
        if (t.name == name)
            return &t;
    return nullptr;
}

FailureHandler SetFailureHandler(FailureHandler handler)
{
    FailureHandler old = Handler();
    // A null handler restores the default, so Fail never calls through a null pointer.
    Handler() = handler ? handler : AbortOnFailure;
    return old;
}

void Fail(const char* what, const char* file, int line)
{
    Handler()(what, file, line);
}

const std::string& ScratchFolder()
{
    static const Scratch scratch;
    return scratch.path();
}

}  // namespace ventrolla::fuzz
