#pragma once
// The windows' module is checked before the dynamic loader maps it: the
// loader would wait forever on a FIFO and die of SIGBUS on a file cut short
// (it maps the segments the header names, past the file's end).

#include <string>

namespace ventrolla {

// Empty when `path` is a plain file holding a whole ELF shared object of
// this machine's kind (every segment and the section table within the
// file); otherwise the reason, Czech: the caller translates it.
std::string ModuleFileProblem(const std::string& path);

inline constexpr const char* kModuleNotAPlainFile = "není obyčejný soubor";
inline constexpr const char* kModuleIncomplete = "soubor není celá knihovna";

}  // namespace ventrolla
