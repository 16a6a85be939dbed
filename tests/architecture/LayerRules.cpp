#include "LayerRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace ventrolla::layers {
namespace {

// Lower layers first; a file may include its own layer and any below it.
enum class Layer { Engine = 0, Store = 1, Pictures = 2, Controls = 3, App = 4 };

const std::map<std::string, Layer>& FolderLayers() {
    static const std::map<std::string, Layer> table = {
        {"measurement", Layer::Engine}, {"analysis", Layer::Engine}, {"curve", Layer::Engine},
        {"power", Layer::Engine},       {"output", Layer::Engine},   {"grid", Layer::Engine},
        {"i18n", Layer::Engine},        {"physics", Layer::Engine},  {"audio", Layer::Engine},
        {"runs", Layer::Store},         {"draw", Layer::Pictures},   {"controls", Layer::Controls},
        {"gridwidget", Layer::Controls}, {"app", Layer::App},
    };
    return table;
}

// The Qt modules each layer may use (the app layer may use every module).
bool QtModuleAllowed(Layer layer, const std::string& module) {
    static const std::set<std::string> store = {"QtCore", "QtSql"};
    static const std::set<std::string> pictures = {"QtCore", "QtGui", "QtSvg"};
    static const std::set<std::string> controls = {"QtCore", "QtGui", "QtSvg", "QtWidgets"};
    switch (layer) {
        case Layer::Engine: return false;
        case Layer::Store: return store.count(module) > 0;
        case Layer::Pictures: return pictures.count(module) > 0;
        case Layer::Controls: return controls.count(module) > 0;
        case Layer::App: return true;
    }
    return false;
}

const char* LayerName(Layer layer) {
    switch (layer) {
        case Layer::Engine: return "engine";
        case Layer::Store: return "store";
        case Layer::Pictures: return "pictures";
        case Layer::Controls: return "controls";
        case Layer::App: return "app";
    }
    return "?";
}

std::optional<Layer> LayerOfFolder(const std::string& folder) {
    const auto found = FolderLayers().find(folder);
    if (found == FolderLayers().end()) return std::nullopt;
    return found->second;
}

// The Qt module whose folder holds `header` ("QString", "QtCore/QString").
std::optional<std::string> QtModuleOf(const std::string& header, const fs::path& qtRoot) {
    const auto slash = header.find('/');
    if (slash != std::string::npos) {
        const std::string first = header.substr(0, slash);
        if (first.rfind("Qt", 0) == 0 && fs::is_directory(qtRoot / first)) return first;
        return std::nullopt;
    }
    if (header.empty() || header[0] != 'Q') return std::nullopt;
    std::error_code ec;
    for (const auto& module : fs::directory_iterator(qtRoot, ec)) {
        if (module.is_directory() && fs::exists(module.path() / header)) return module.path().filename().string();
    }
    return std::nullopt;
}

// The bracket ('<' or '"') and the header of an include line.
std::optional<std::pair<char, std::string>> IncludeOf(const std::string& line) {
    static const char* const blank = " \t\r\f\v";
    size_t at = line.find_first_not_of(blank);
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(blank, at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(blank, at + 7);
    if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) return std::nullopt;
    const size_t end = line.find_first_of(">\"", at + 1);
    if (end == std::string::npos || end == at + 1) return std::nullopt;
    return std::make_pair(line[at], line.substr(at + 1, end - at - 1));
}

}  // namespace

std::vector<std::string> FindViolations(const fs::path& sourceRoot, const fs::path& qtRoot) {
    std::vector<std::string> violations;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, sourceRoot);
        const std::string folder = relative.begin()->string();
        const std::optional<Layer> layer = LayerOfFolder(folder);
        if (!layer) {
            if (relative.has_parent_path()) violations.push_back(relative.string() + ": folder '" + folder +
                                                                 "' has no layer");
            continue;
        }
        // The two app libraries: the headless batch command never reaches the windows.
        const bool batchLibrary = relative.string().rfind("app/batch/", 0) == 0;

        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto include = IncludeOf(line);
            if (!include) continue;
            const bool quoted = include->first == '"';
            const std::string& header = include->second;
            const std::string where = relative.string() + ": " + (quoted ? "\"" + header + "\"" : "<" + header + ">");
            if (quoted) {
                const auto slash = header.find('/');
                if (slash == std::string::npos) continue;  // a header of the same folder
                const std::string target = header.substr(0, slash);
                const std::optional<Layer> targetLayer = LayerOfFolder(target);
                if (!targetLayer) {
                    violations.push_back(where + " (unknown folder)");
                } else if (static_cast<int>(*targetLayer) > static_cast<int>(*layer)) {
                    violations.push_back(where + " (" + LayerName(*layer) + " may not use " +
                                         LayerName(*targetLayer) + ")");
                } else if (batchLibrary && header.rfind("app/windows/", 0) == 0) {
                    violations.push_back(where + " (the batch library may not use the windows)");
                }
                continue;
            }
            const std::optional<std::string> module = QtModuleOf(header, qtRoot);
            if (!module) continue;  // the standard library or a system library
            if (!QtModuleAllowed(*layer, *module)) {
                violations.push_back(where + " (" + LayerName(*layer) + " may not use " + *module + ")");
            } else if (batchLibrary && (*module == "QtWidgets" || module->rfind("QtWebEngine", 0) == 0 ||
                                        *module == "QtPrintSupport")) {
                violations.push_back(where + " (the batch library may not use " + *module + ")");
            }
        }
    }
    return violations;
}

namespace {

// "Qt6::Gui" as its module's folder "QtGui"; "" for anything else.
std::string QtModuleOfTarget(const std::string& name) {
    return name.rfind("Qt6::", 0) == 0 ? "Qt" + name.substr(5) : std::string();
}

bool IsWebEngine(const std::string& module) { return module.rfind("QtWebEngine", 0) == 0; }

// What a library may not reach through any chain of links, and why.
std::optional<std::string> Unreachable(const std::string& target, const std::string& linked) {
    const std::string module = QtModuleOfTarget(linked);
    const bool headless = target == "ventrolla_batch" || target == "ventrolla_capture";
    if (headless && (linked == "ventrolla_windows" || linked == "ventrolla_gui" ||
                     linked == "ventrolla_report_preview" || module == "QtWidgets" || IsWebEngine(module) ||
                     module == "QtPrintSupport"))
        return "the headless libraries may not reach the windows";
    if (target == "ventrolla_windows" && (linked == "ventrolla_report_preview" || IsWebEngine(module)))
        return "only the report preview links Qt WebEngine";
    return std::nullopt;
}

}  // namespace

std::vector<std::string> FindLinkViolations(const std::string& links) {
    std::map<std::string, std::vector<std::string>> linked;
    std::map<std::string, Layer> layerOf;
    std::vector<std::string> violations;
    std::istringstream lines(links);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string target, folder;
        if (!(words >> target >> folder) || folder.empty() || folder.back() != ':') continue;
        folder.pop_back();
        // src/ itself only gathers the engine's libraries (ventrolla_engine).
        const std::optional<Layer> layer =
            folder == "." ? std::optional<Layer>(Layer::Engine) : LayerOfFolder(folder.substr(0, folder.find('/')));
        if (!layer) {
            violations.push_back(target + ": folder '" + folder + "' has no layer");
            continue;
        }
        layerOf[target] = *layer;
        auto& list = linked[target];
        for (std::string lib; words >> lib;) list.push_back(lib);
    }
    for (const auto& [target, list] : linked) {
        const Layer layer = layerOf.at(target);
        for (const std::string& lib : list) {
            const std::string module = QtModuleOfTarget(lib);
            if (const auto other = layerOf.find(lib); other != layerOf.end()) {
                if (static_cast<int>(other->second) > static_cast<int>(layer))
                    violations.push_back(target + ": " + lib + " (" + LayerName(layer) + " may not use " +
                                         LayerName(other->second) + ")");
            } else if (!module.empty() && !QtModuleAllowed(layer, module)) {
                violations.push_back(target + ": " + lib + " (" + LayerName(layer) + " may not use " + module + ")");
            }
        }
        // Everything the library reaches, through the project's libraries.
        std::set<std::string> reached;
        std::vector<std::string> open = list;
        while (!open.empty()) {
            const std::string lib = open.back();
            open.pop_back();
            if (!reached.insert(lib).second) continue;
            if (const auto next = linked.find(lib); next != linked.end())
                open.insert(open.end(), next->second.begin(), next->second.end());
        }
        for (const std::string& lib : reached) {
            if (const auto why = Unreachable(target, lib)) violations.push_back(target + ": " + lib + " (" + *why + ")");
        }
    }
    std::sort(violations.begin(), violations.end());
    return violations;
}

}  // namespace ventrolla::layers
