// The processes of the installed program, whatever program the package carries: a process
// counts as the program when its image lies in the folder the program was installed into.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace scenario
{

struct ProgramProcess
{
    DWORD id = 0;
    std::string image;  // the full path of its executable, in UTF-8
};

// The running processes whose executable lies in `folder` or below it.
std::vector<ProgramProcess> ProcessesRunningFrom(const std::string& folder);

// The current directory of a running process, as GetCurrentDirectory would give it inside it
// (no trailing backslash but on a drive root); nothing when it cannot be read.
std::optional<std::string> WorkingDirectoryOf(DWORD processId);

// The show command a running process was started with, as its WinMain is given it
// (SW_SHOWDEFAULT when its starter named none); nothing when it cannot be read.
std::optional<int> ShowCommandOf(DWORD processId);

// Ends every process running from `folder`: its windows are closed as a person would, and a
// process that outlives that is terminated. True when none is left.
bool EndProcessesRunningFrom(const std::string& folder);

}  // namespace scenario
