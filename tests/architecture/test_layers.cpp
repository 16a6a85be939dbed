// The layer table holds in the sources: the engine knows no Qt and no higher
// layer, the pictures no widgets, and so on up. A small made-up tree shows the
// check itself catches each kind of break.

#include "LayerRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ventrolla::layers::FindViolations;

namespace {

const fs::path kSources = VENTROLLA_SOURCE_DIR;
const fs::path kQtHeaders = VENTROLLA_QT_INCLUDE_ROOT;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(Layers, TheProgramKeepsItsLayers) {
    ASSERT_TRUE(fs::is_directory(kSources / "measurement"));
    ASSERT_TRUE(fs::is_directory(kQtHeaders / "QtCore"));
    const auto violations = FindViolations(kSources, kQtHeaders);
    std::string all;
    for (const auto& v : violations) all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all;
}

TEST(Layers, EachKindOfBreakIsFound) {
    const fs::path root = fs::path(testing::TempDir()) / "layer-fixture";
    fs::remove_all(root);
    WriteFile(root / "measurement/Fine.h", "#include <vector>\n#include \"measurement/Other.h\"\n#include \"Local.h\"\n");
    WriteFile(root / "power/UsesQt.cpp", "#include <QString>\n");
    WriteFile(root / "curve/UsesPictures.cpp", "#  include \"draw/Picture.h\"\n");
    WriteFile(root / "draw/UsesWidgets.cpp", "#include <QtWidgets/QWidget>\n#include <QImage>\n");
    WriteFile(root / "runs/UsesSql.cpp", "#include <QSqlQuery>\n#include <QImage>\n");
    WriteFile(root / "app/batch/Batch.cpp", "#include \"app/windows/MainWindow.h\"\n#include <QApplication>\n");
    WriteFile(root / "app/windows/Window.cpp", "#include <QApplication>\n#include \"app/batch/Batch.h\"\n");
    WriteFile(root / "stray/Thing.cpp", "\n");

    const auto violations = FindViolations(root, kQtHeaders);
    const std::vector<std::string> expected = {
        "app/batch/Batch.cpp: \"app/windows/MainWindow.h\" (the batch library may not use the windows)",
        "app/batch/Batch.cpp: <QApplication> (the batch library may not use QtWidgets)",
        "curve/UsesPictures.cpp: \"draw/Picture.h\" (engine may not use pictures)",
        "draw/UsesWidgets.cpp: <QtWidgets/QWidget> (pictures may not use QtWidgets)",
        "power/UsesQt.cpp: <QString> (engine may not use QtCore)",
        "runs/UsesSql.cpp: <QImage> (store may not use QtGui)",
        "stray/Thing.cpp: folder 'stray' has no layer",
    };
    EXPECT_EQ(violations, expected);
    fs::remove_all(root);
}

TEST(Layers, TheLinkLinesKeepTheLayers) {
    std::ifstream in(VENTROLLA_LINK_LINES);
    ASSERT_TRUE(in) << VENTROLLA_LINK_LINES;
    const std::string links((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is read: the libraries of every layer are in it.
    for (const char* library : {"ventrolla_measurement ", "ventrolla_runs ", "ventrolla_draw ", "ventrolla_controls ",
                                "ventrolla_batch ", "ventrolla_windows ", "ventrolla_report_preview "})
        ASSERT_NE(links.find(library), std::string::npos) << library << "\n" << links;
    const auto violations = ventrolla::layers::FindLinkViolations(links);
    std::string all;
    for (const auto& v : violations) all += v + "\n";
    EXPECT_TRUE(violations.empty()) << all << "\n" << links;
}

TEST(Layers, EachKindOfLinkBreakIsFound) {
    const std::string links =
        "ventrolla_measurement measurement: \n"
        "ventrolla_power power: ventrolla_measurement Qt6::Core sndfile\n"
        "ventrolla_curve curve: ventrolla_draw\n"
        "ventrolla_draw draw: ventrolla_measurement Qt6::Gui Qt6::Widgets\n"
        "ventrolla_controls controls: ventrolla_draw Qt6::Widgets\n"
        "ventrolla_middle app: ventrolla_controls Qt6::WebEngineWidgets\n"
        "ventrolla_batch app: ventrolla_middle\n"
        "ventrolla_windows app: ventrolla_middle ventrolla_batch\n"
        "ventrolla_stray stray: \n";
    const std::vector<std::string> expected = {
        "ventrolla_batch: Qt6::WebEngineWidgets (the headless libraries may not reach the windows)",
        "ventrolla_batch: Qt6::Widgets (the headless libraries may not reach the windows)",
        "ventrolla_curve: ventrolla_draw (engine may not use pictures)",
        "ventrolla_draw: Qt6::Widgets (pictures may not use QtWidgets)",
        "ventrolla_power: Qt6::Core (engine may not use QtCore)",
        "ventrolla_stray: folder 'stray' has no layer",
        "ventrolla_windows: Qt6::WebEngineWidgets (only the report preview links Qt WebEngine)",
    };
    EXPECT_EQ(ventrolla::layers::FindLinkViolations(links), expected);
}
