#include "support/ProgramRun.h"

#include <cstdlib>
#include <sys/wait.h>

namespace ventrolla::test {

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramOutcome RunProgram(const std::string& program, const TempDir& dir, const std::vector<std::string>& args,
                          const ProgramCall& call)
{
    std::string command = call.before.empty() ? std::string() : call.before + " && ";
    command += "LC_ALL=C ";
    if (!call.environment.empty())
        command += call.environment + " ";
    if (call.timeoutSeconds > 0)
        command += "timeout -s KILL " + std::to_string(call.timeoutSeconds) + " ";
    command += ShellQuoted(program);
    for (const std::string& a : args)
        command += " " + ShellQuoted(a);
    const std::string stdoutPath = call.stdoutPath.empty() ? dir.File("stdout") : call.stdoutPath;
    command += " >" + ShellQuoted(stdoutPath) + " 2>" + ShellQuoted(dir.File("stderr"));
    const int raw = std::system(command.c_str());
    ProgramOutcome o;
    if (WIFEXITED(raw))
        o.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        o.status = 128 + WTERMSIG(raw);
    o.out = call.stdoutPath.empty() ? ReadText(stdoutPath) : std::string();
    o.err = ReadText(dir.File("stderr"));
    return o;
}

}  // namespace ventrolla::test
