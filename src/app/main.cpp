#include "app/ModuleFile.h"
#include "app/batch/BatchCommand.h"
#include "app/capture/SoundSystemExit.h"
#include "i18n/ProgramFolder.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// fontconfig keeps its caches until the process ends, and so do Qt WebEngine
// (after a report preview) and the D-Bus library it uses; the leak checker of
// the sanitizer build must not count them. (Unused in ordinary builds.)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libdbus-1.so\n";
}

// Qt WebEngine's own teardown of the report preview (its WebContentsAdapter)
// frees an object through a base of another size, so AddressSanitizer stops
// the sanitizer build with new-delete-type-mismatch whenever the preview
// closes. The fault is inside Qt's library (the Release build is clean), so
// that one check is off; every other check stays. (Unused in ordinary builds.)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

namespace {

// The windows live in a module beside the program, loaded only when a window
// is wanted: the batch command and --help then start without Qt Widgets and Qt
// WebEngine. The module is taken from the program's own folder (built) or
// from its installed place relative to the program file, never from a search
// path or the current folder.
int RunWindows(int argc, char* argv[])
{
    const std::string folder = ventrolla::ModuleFolder(VENTROLLA_WINDOWS_MODULE);
    const std::string module = folder + VENTROLLA_WINDOWS_MODULE;
    using Entry = int (*)(int, char**);
    Entry entry = nullptr;
    std::string reason;
    if (folder.empty()) {
        reason = ventrolla::LocalizeText("Složku programu nelze zjistit");
    } else if (const std::string problem = ventrolla::ModuleFileProblem(module); !problem.empty()) {
        reason = module + ": " + ventrolla::LocalizeText(problem);
    } else if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        entry = reinterpret_cast<Entry>(dlsym(handle, "VentrollaRunWindows"));
    }
    if (!entry) {
        if (reason.empty()) {
            const char* detail = dlerror();
            reason = detail ? detail : module;
        }
        std::cerr << ventrolla::LocalizeText("Okna programu nelze spustit") << ": " << reason << '\n';
        return 1;
    }
    // The module stays loaded to the end: Qt and its plugins keep references into it.
    return entry(argc, argv);
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv, argv + argc);
    // A write beyond the file-size limit fails with a message; SIGINT and
    // SIGTERM remove a half-written temporary file.
    ventrolla::InstallWriteSignalHandling();
    if (ventrolla::IsBatchInvocation(args)) {
        const int status =
            ventrolla::FinishStandardOutput(ventrolla::RunBatchCommand(args, std::cout, std::cerr), std::cerr);
        ventrolla::EndAfterSoundSystem(status);
        return status;
    }
    return RunWindows(argc, argv);
}
