// The test machine as a person sees it after an installation: folders, files, shortcut
// folders, running programs, and the log of documents that were opened.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Files.h"
#include "ProgramProcess.h"

namespace scenario
{

// Where the installer puts its shortcuts in the test prefix.
extern const char kDesktopFolder[];
extern const char kDesktopLink[];
extern const char kGroupFolder[];
// The shortcut names the installer gives on the desktop and to its Programs-menu group.
extern const char kLinkName[];
extern const char kGroupName[];
// Where the program that opens .txt documents records each request.
extern const char kRecorderLog[];
// Parent of every destination the scenarios type.
extern const char kScenarioRoot[];

// The folder the shell names for `csidl` (such as the user's own desktop); empty when none.
std::string ShellFolder(int csidl);

// The running processes whose image file has `exeName` (such as "Orrinvale.exe").
size_t CountProcesses(const std::string& exeName);
// Waits until no process of `exeName` runs.
bool WaitUntilNoProcess(const std::string& exeName, DWORD timeoutMs);

// The installed program's processes, running from any destination the scenarios use.
std::vector<ProgramProcess> ProgramProcesses();

// Brings the machine back to before any installation: no destinations under the scenario root
// or in the proposed place, no shortcuts (the user's own folders included), nothing running from
// them, an empty recorder log.
bool CleanMachine();

}  // namespace scenario
