// Runs the grid tests inside one QApplication, offscreen unless a platform was
// chosen, with the per-user settings in a temporary folder that is removed at
// the end: the tests never touch the real settings.
#include "GridTestFonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string pattern = (std::filesystem::temp_directory_path() / "gridwidget_tests_XXXXXX").string();
    const char* config = mkdtemp(pattern.data());
    if (!config)
        return 2;
    qputenv("XDG_CONFIG_HOME", config);

    int result = 0;
    {
        QApplication app(argc, argv);
        ventrolla::test::LoadGridFonts();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return result;
}
