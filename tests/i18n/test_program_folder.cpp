// Where the program finds its own files: the installed places relative to the
// program file when they hold the file looked for, else the program's folder.

#include "i18n/ProgramFolder.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ventrolla {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFilesFolder, TakesTheInstalledPlaceOnlyWhenItHoldsTheFile)
{
    struct Case {
        const char* name;
        const char* made;       // a path made under the prefix ("" none); a trailing "/" makes a folder
        const char* installed;  // the installed place relative to bin/
        bool takesInstalled;
    };
    const Case cases[] = {
        {"installed module", "lib/ventrolla/module.so", "../lib/ventrolla/", true},
        {"installed data", "share/ventrolla/module.so", "../share/ventrolla/", true},
        {"nothing installed (build folder)", "", "../lib/ventrolla/", false},
        {"the file elsewhere", "lib/other/module.so", "../lib/ventrolla/", false},
        {"a folder of the file's name", "lib/ventrolla/module.so/", "../lib/ventrolla/", false},
    };
    for (const Case& c : cases) {
        test::TempDir prefix;
        fs::create_directories(fs::path(prefix.path()) / "bin");
        const std::string made = c.made;
        if (made.ends_with('/')) {
            fs::create_directories(prefix.File(made));
        } else if (!made.empty()) {
            fs::create_directories(fs::path(prefix.File(made)).parent_path());
            test::WriteBytes(prefix.File(made), {1});
        }
        const std::string program = prefix.File("bin/");
        const std::string installed = (fs::path(program + c.installed).lexically_normal()).string();
        EXPECT_EQ(ProgramFilesFolder(program, c.installed, "module.so"), c.takesInstalled ? installed : program)
            << c.name;
    }
    // The program's folder unknown: nothing (never the current folder's files).
    EXPECT_EQ(ProgramFilesFolder("", "../lib/ventrolla/", "module.so"), "");
}

}  // namespace
}  // namespace ventrolla
