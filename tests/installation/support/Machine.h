// The test machine as a person sees it after an installation: folders, files, shortcut
// folders, running programs, and the log of documents that were opened.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "ProgramProcess.h"

namespace scenario {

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

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// The whole content of a file; nothing when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes);
bool WriteBytes(const std::string& path, const std::string& bytes);
// The names directly in a folder (none when it is missing).
std::set<std::string> NamesIn(const std::string& folder);
// Every path below a folder, relative to it, folders included ("a", "a\b.txt").
std::set<std::string> TreeUnder(const std::string& folder);
// Removes a file or a folder with everything in it; true when it is gone.
bool RemoveTree(const std::string& path);
// Creates every level of a folder path.
bool CreateFolders(const std::string& path);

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
