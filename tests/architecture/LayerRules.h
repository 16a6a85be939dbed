#pragma once
// The layers of the program and what each may include. A source file's layer
// is the first folder of its path under src/; a project header is named by
// that folder too ("draw/Picture.h"), and a Qt header by its module's folder.

#include <filesystem>
#include <string>
#include <vector>

namespace ventrolla::layers {

// Every include that breaks the layer table, as "file: include (reason)".
// `qtIncludeRoot` is the folder that holds QtCore/, QtGui/, … ; an angle
// include found in one of its module folders counts as that module.
std::vector<std::string> FindViolations(const std::filesystem::path& sourceRoot,
                                        const std::filesystem::path& qtIncludeRoot);

// Every link of a project library that breaks the same table, from lines
// "TARGET FOLDER: LINKED ..." (FOLDER under src/, "draw" or "app/capture",
// "." for src/ itself, where the engine's libraries are gathered;
// LINKED the direct link line: project libraries, Qt6::Module, others), as
// "TARGET: LINKED (reason)". A link to a library of a higher layer, to a Qt
// module the layer may not use, and what the headless libraries (the batch
// command, the capture) and the windows' library may not reach through any
// chain of links (the windows, Qt Widgets; the report preview's Qt WebEngine).
std::vector<std::string> FindLinkViolations(const std::string& links);

}  // namespace ventrolla::layers
