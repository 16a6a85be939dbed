#pragma once
// Runs a built program as a user runs it from a shell, and captures what it
// printed and its exit status.

#include "support/Fixtures.h"

#include <string>
#include <vector>

namespace ventrolla::test {

struct ProgramOutcome {
    int status = -1;  // the exit status; 128 + the signal for a program a signal ended
    std::string out;
    std::string err;
};

struct ProgramCall {
    std::string before;      // a shell command first ("cd DIR", "ulimit -f 1"), or ""
    std::string environment; // VAR=VALUE words before the program (quoted by the caller), or ""
    std::string stdoutPath;  // where the standard output goes; "" for a file of the folder, read back
    int timeoutSeconds = 0;  // > 0: killed (SIGKILL) after that many seconds
};

// The text quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text);

// Runs `program` with `args` in the C locale (the data file's decimal point),
// with its standard output and error in files of `dir`.
ProgramOutcome RunProgram(const std::string& program, const TempDir& dir, const std::vector<std::string>& args,
                          const ProgramCall& call = {});

}  // namespace ventrolla::test
