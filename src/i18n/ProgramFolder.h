#pragma once
#include <string>

namespace ventrolla {

// The folder of the running program file followed by "/", or "" (the current
// folder) when the system cannot tell.
std::string ProgramFolder();

}  // namespace ventrolla
