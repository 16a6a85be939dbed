// The installed program: `cmake --install` of this build into a temporary
// prefix, then the program run from there as a user runs it. Its files lie in
// PREFIX/bin, PREFIX/lib/ventrolla and PREFIX/share/ventrolla, found from the
// program file alone: a folder of decoys as the current folder and on
// LD_LIBRARY_PATH must not be read.

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ventrolla {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command line; its standard output lands in `out`.
int RunShell(const std::string& command, std::string* out = nullptr, const std::string& outFile = {})
{
    const std::string capture = outFile.empty() ? "/dev/null" : outFile;
    const int raw = std::system((command + " >" + Quoted(capture) + " 2>&1").c_str());
    if (out)
        *out = test::ReadText(capture);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// This build installed into a fresh temporary prefix, and a folder of decoys:
// a module that is no library and a copy of the language files.
struct Installed {
    test::TempDir prefix;
    test::TempDir decoys;
    std::string log;
    int status = -1;

    Installed()
    {
        status = RunShell(Quoted(VENTROLLA_CMAKE_COMMAND) + " --install " + Quoted(VENTROLLA_BUILD_DIR) + " --prefix " +
                         Quoted(prefix.path()),
                     &log, decoys.File("install.log"));
        std::ofstream(decoys.File(VENTROLLA_WINDOWS_MODULE)) << "not a library\n";
        for (const char* file : {"Trans_EN.txt", "Trans_SK.txt"})
            fs::copy_file(std::string(VENTROLLA_BUILD_DIR) + "/" + file, decoys.File(file));
    }
    std::string Program() const { return prefix.File("bin/ventrolla"); }
    // The program run from the decoys' folder with them on the library path.
    std::string Command(const std::string& args) const
    {
        return "cd " + Quoted(decoys.path()) + " && LD_LIBRARY_PATH=" + Quoted(decoys.path()) + " " +
               Quoted(Program()) + " " + args;
    }
};

TEST(InstalledProgram, LaysOutItsFilesAndMeasuresFromThePrefix)
{
    Installed installed;
    ASSERT_EQ(installed.status, 0) << installed.log;
    const std::string module = std::string("lib/ventrolla/") + VENTROLLA_WINDOWS_MODULE;
    for (const std::string file :
         {"bin/ventrolla", module.c_str(), "share/ventrolla/Trans_EN.txt", "share/ventrolla/Trans_SK.txt",
          "share/applications/ventrolla.desktop", "share/icons/hicolor/scalable/apps/ventrolla.svg",
          "share/icons/hicolor/16x16/apps/ventrolla.png", "share/icons/hicolor/256x256/apps/ventrolla.png",
          "share/mime/packages/ventrolla.xml", "share/metainfo/example.helvorant.ventrolla.metainfo.xml",
          "share/man/man1/ventrolla.1.gz", "share/doc/ventrolla/copyright", "share/doc/ventrolla/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(installed.prefix.File(file))) << file;
    // Nothing but the program in bin/.
    std::set<std::string> inBin;
    for (const auto& entry : fs::directory_iterator(installed.prefix.File("bin")))
        inBin.insert(entry.path().filename().string());
    EXPECT_EQ(inBin, std::set<std::string>{"ventrolla"});

    // The headless commands from the prefix give what the built program gives.
    const std::string wav = installed.decoys.File("demo.wav");
    std::string out;
    ASSERT_EQ(RunShell(installed.Command("demo " + Quoted(wav)), &out, installed.decoys.File("demo.out")), 0) << out;
    std::string fromPrefix;
    std::string fromBuild;
    ASSERT_EQ(RunShell(installed.Command("analyse " + Quoted(wav) + " --summary"), &fromPrefix,
                  installed.decoys.File("prefix.out")),
              0)
        << fromPrefix;
    ASSERT_EQ(RunShell(Quoted(VENTROLLA_EXE) + " analyse " + Quoted(wav) + " --summary", &fromBuild,
                  installed.decoys.File("build.out")),
              0)
        << fromBuild;
    EXPECT_NE(fromPrefix.find("Pulses"), std::string::npos) << fromPrefix;
    EXPECT_EQ(fromPrefix, fromBuild);
}

// Starts `program` in `folder` with the environment extended by `env`.
pid_t Start(const std::string& program, const std::string& folder, const std::vector<std::string>& env)
{
    std::vector<std::string> strings = env;
    std::set<std::string> names;
    for (const std::string& setting : env)
        names.insert(setting.substr(0, setting.find('=')));
    for (char** e = environ; *e; ++e) {
        const std::string setting = *e;
        if (!names.count(setting.substr(0, setting.find('='))))
            strings.push_back(setting);
    }
    std::vector<char*> envp;
    for (std::string& s : strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string start = "cd " + Quoted(folder) + " && exec " + Quoted(program);
    std::vector<std::string> args = {"/bin/sh", "-c", start};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// The names of the files opened in watched folders, as inotify reports them.
std::vector<std::string> OpenedFiles(int fd, int watch, std::vector<std::string>* others)
{
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return names;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = event->len ? event->name : "";
            (event->wd == watch ? names : *others).push_back(name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

TEST(InstalledProgram, TheWindowLoadsTheInstalledModuleAndLanguageFile)
{
    Installed installed;
    ASSERT_EQ(installed.status, 0) << installed.log;
    // The window in English: it reads the English language file as it starts.
    test::TempDir home;
    fs::create_directories(home.File("config/Ventrolla"));
    std::ofstream(home.File("config/Ventrolla/Ventrolla.conf")) << "[Settings]\nLanguage=EN\n";
    fs::create_directory(home.File("loader"));

    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    const int watch = inotify_add_watch(fd, installed.prefix.File("share/ventrolla").c_str(), IN_OPEN);
    ASSERT_GE(inotify_add_watch(fd, installed.decoys.path().c_str(), IN_OPEN), 0);
    ASSERT_GE(watch, 0);

    const pid_t pid = Start(installed.Program(), installed.decoys.path(),
                            {"QT_QPA_PLATFORM=offscreen", "VENTROLLA_SPLASH_MS=0", "HOME=" + home.path(),
                             "XDG_CONFIG_HOME=" + home.File("config"), "XDG_DATA_HOME=" + home.File("data"),
                             "XDG_RUNTIME_DIR=" + home.path(), "LD_LIBRARY_PATH=" + installed.decoys.path(),
                             "LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + home.File("loader/ld")});
    ASSERT_GT(pid, 0);

    // Wait until the window has read its language file, or the program ended.
    std::vector<std::string> opened;
    std::vector<std::string> decoysOpened;
    bool ended = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 250);
        for (const std::string& name : OpenedFiles(fd, watch, &decoysOpened))
            opened.push_back(name);
        if (std::find(opened.begin(), opened.end(), "Trans_EN.txt") != opened.end())
            break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    close(fd);
    EXPECT_FALSE(ended) << "the window ended early, status " << status;
    EXPECT_NE(std::find(opened.begin(), opened.end(), "Trans_EN.txt"), opened.end())
        << "the installed language file was not read";
    EXPECT_TRUE(decoysOpened.empty()) << "a decoy was read: " << decoysOpened.front();

    std::string loaded;
    for (const auto& entry : fs::directory_iterator(home.File("loader")))
        loaded += test::ReadText(entry.path().string());
    const std::string module = installed.prefix.File(std::string("lib/ventrolla/") + VENTROLLA_WINDOWS_MODULE);
    EXPECT_NE(loaded.find("file=" + module + " "), std::string::npos) << loaded.substr(0, 4000);
    EXPECT_NE(loaded.find("libqoffscreen.so"), std::string::npos);
    EXPECT_EQ(loaded.find("file=" + installed.decoys.path()), std::string::npos);
}

TEST(ManualPage, HoldsEveryOptionAndCommandOfHelp)
{
    test::TempDir dir;
    std::string help;
    ASSERT_EQ(RunShell(Quoted(VENTROLLA_EXE) + " --help", &help, dir.File("help")), 0);
    std::string page = test::ReadText(VENTROLLA_MANPAGE);
    // groff writes "-" as "\-".
    for (size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.erase(at, 1);
    // Every option ("--name-of-it") and every command ("ventrolla word") that help names.
    const auto lower = [&](size_t at) { return at < help.size() && help[at] >= 'a' && help[at] <= 'z'; };
    std::set<std::string> words;
    for (size_t at = 0; at < help.size();) {
        const bool option = help.compare(at, 2, "--") == 0 && lower(at + 2);
        const bool command = help.compare(at, 10, "ventrolla ") == 0 && lower(at + 10);
        if (!option && !command) {
            ++at;
            continue;
        }
        size_t end = at + (option ? 2 : 10);
        while (lower(end) || (option && end < help.size() && help[end] == '-')) ++end;
        words.insert(help.substr(at, end - at));
        at = end;
    }
    EXPECT_GT(words.size(), 30u);
    for (const std::string& w : words)
        EXPECT_NE(page.find(w), std::string::npos) << w;
}

}  // namespace
}  // namespace ventrolla
