// Which shared libraries the program maps: the batch command and --help start
// without the windows' libraries (Qt Widgets, Qt WebEngine, the windows'
// module); a window loads the module from the program's folder, and a missing
// or broken module ends with a message and status 1.

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ventrolla {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    bool exited = false;
    int status = -1;
    std::string err;
    // The names of the files the dynamic loader mapped (LD_DEBUG=files).
    std::string loaded;
};

// Runs `exe` with the arguments, the environment settings `env` ("NAME=value
// ..."), the loader's file log in the folder, no core file.
Outcome RunLogged(const test::TempDir& dir, const std::string& exe, const std::vector<std::string>& args,
              const std::string& env = {})
{
    const fs::path log = fs::path(dir.path()) / "loader";
    fs::remove_all(log);
    fs::create_directory(log);
    std::string command = "ulimit -c 0; LD_DEBUG=files LD_DEBUG_OUTPUT='" + (log / "ld").string() + "' " + env +
                          " '" + exe + "'";
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " >/dev/null 2>'" + dir.File("stderr") + "'";
    const int raw = std::system(command.c_str());
    Outcome r;
    r.exited = WIFEXITED(raw);
    r.status = r.exited ? WEXITSTATUS(raw) : -1;
    r.err = test::ReadText(dir.File("stderr"));
    for (const auto& entry : fs::directory_iterator(log)) {
        std::istringstream lines(test::ReadText(entry.path().string()));
        for (std::string line; std::getline(lines, line);)
            if (const auto at = line.find("file="); at != std::string::npos)
                r.loaded += line.substr(at + 5, line.find_first_of(" \t", at) - at - 5) + '\n';
    }
    return r;
}

const char* const kWindowLibraries[] = {"libQt6Widgets.so", "libQt6WebEngineCore.so", "libQt6WebEngineWidgets.so",
                                        "libQt6PrintSupport.so", VENTROLLA_WINDOWS_MODULE};

TEST(ProgramLibraries, TheBatchCommandAndHelpLoadNoWindowLibrary)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"demo", wav},
        {"analyse", wav, "--summary"},
    };
    for (const auto& args : cases) {
        const Outcome r = RunLogged(dir, VENTROLLA_EXE, args);
        EXPECT_EQ(r.status, 0) << args[0] << "\n" << r.err;
        // The log is read: the program's own libraries are in it.
        EXPECT_NE(r.loaded.find("libQt6Gui.so"), std::string::npos) << args[0] << "\n" << r.loaded;
        for (const char* library : kWindowLibraries)
            EXPECT_EQ(r.loaded.find(library), std::string::npos) << args[0] << " loads " << library;
    }
}

TEST(ProgramLibraries, AWindowLoadsTheModuleBesideTheProgram)
{
    // A platform that does not exist ends the start-up at the application
    // object, after the module and its libraries are in.
    test::TempDir dir;
    const Outcome r = RunLogged(dir, VENTROLLA_EXE, {}, "QT_QPA_PLATFORM=no-such-platform VENTROLLA_SPLASH_MS=0");
    const std::string module = (fs::path(VENTROLLA_EXE).parent_path() / VENTROLLA_WINDOWS_MODULE).string();
    EXPECT_NE(r.loaded.find(module + '\n'), std::string::npos) << r.loaded;
    EXPECT_NE(r.loaded.find("libQt6WebEngineCore.so"), std::string::npos);
    EXPECT_EQ(r.err.find("Okna programu nelze spustit"), std::string::npos) << r.err;
}

TEST(ProgramLibraries, AMissingOrBrokenModuleEndsWithAMessage)
{
    struct Case {
        const char* name;
        const char* moduleBytes;  // nullptr: no module file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not a library", "not a shared object\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The program alone in a folder of its own (the module is looked for
        // beside the program file itself, not beside a link to it).
        test::TempDir dir;
        const fs::path exe = fs::path(dir.path()) / "ventrolla";
        std::error_code ec;
        fs::create_hard_link(VENTROLLA_EXE, exe, ec);
        if (ec)
            fs::copy_file(VENTROLLA_EXE, exe);
        const std::string module = dir.File(VENTROLLA_WINDOWS_MODULE);
        if (c.moduleBytes)
            std::ofstream(module, std::ios::binary) << c.moduleBytes;
        for (const std::vector<std::string>& args : {std::vector<std::string>{}, {dir.File("run.wav")}}) {
            const Outcome r = RunLogged(dir, exe.string(), args, "QT_QPA_PLATFORM=no-such-platform");
            EXPECT_TRUE(r.exited) << c.name;
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.err.rfind("Okna programu nelze spustit: ", 0), 0u) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find(module), std::string::npos) << c.name << ": " << r.err;
            EXPECT_EQ(r.loaded.find("libQt6Widgets.so"), std::string::npos) << c.name;
        }
    }
}

// A module path that is no whole library is refused before the loader maps
// it: a FIFO would hang the start, a file cut short would end it with SIGBUS.
TEST(ProgramLibraries, AModuleThatIsNoWholeLibraryIsRefusedBeforeLoading)
{
    const fs::path real = fs::path(VENTROLLA_EXE).parent_path() / VENTROLLA_WINDOWS_MODULE;
    const uintmax_t realSize = fs::file_size(real);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const auto cut = [&](uintmax_t size) {
        return [&real, size](const std::string& path) {
            fs::copy_file(real, path);
            fs::resize_file(path, size);
        };
    };
    const Case cases[] = {
        {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "není obyčejný soubor"},
        {"folder", [](const std::string& path) { fs::create_directory(path); }, "není obyčejný soubor"},
        {"cut in half", cut(realSize / 2), "soubor není celá knihovna"},
        {"cut at the end", cut(realSize - 1), "soubor není celá knihovna"},
        {"header only", cut(64), "soubor není celá knihovna"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path exe = fs::path(dir.path()) / "ventrolla";
        std::error_code ec;
        fs::create_hard_link(VENTROLLA_EXE, exe, ec);
        if (ec)
            fs::copy_file(VENTROLLA_EXE, exe);
        const std::string module = dir.File(VENTROLLA_WINDOWS_MODULE);
        c.make(module);
        // A hang would be ended by the time limit (status 124).
        const std::string command = "ulimit -c 0; QT_QPA_PLATFORM=no-such-platform timeout -s KILL 60 '" +
                                    exe.string() + "' >/dev/null 2>'" + dir.File("stderr") + "'";
        const int raw = std::system(command.c_str());
        const std::string err = test::ReadText(dir.File("stderr"));
        ASSERT_TRUE(WIFEXITED(raw)) << c.name;
        EXPECT_EQ(WEXITSTATUS(raw), 1) << c.name << ": " << err;
        EXPECT_EQ(err, "Okna programu nelze spustit: " + module + ": " + c.reason + "\n") << c.name;
    }
}

}  // namespace
}  // namespace ventrolla
