#pragma once
#include <string>
#include <string_view>

namespace ventrolla {

// The folder of the running program file followed by "/", or "" (the current
// folder) when the system cannot tell.
std::string ProgramFolder();

// Where the program's own files lie, always found from the program file
// itself (never from the current folder or a search path). Installed, the
// program sits in PREFIX/bin and its files in PREFIX/lib/ventrolla (the
// windows' module) and PREFIX/share/ventrolla (language files, fonts); in the
// build folder they all lie beside it. `installed` is the installed folder
// relative to the program's folder ("../lib/ventrolla/"): it is taken when it
// holds `probe`, else the program's own folder. "" when the program's folder
// cannot be told.
std::string ProgramFilesFolder(const std::string& programFolder, std::string_view installed, std::string_view probe);

// The two folders for the running program: the windows' module, and the
// language files and fonts.
std::string ModuleFolder(std::string_view moduleFile);
std::string DataFolder();

}  // namespace ventrolla
