#include "Machine.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "WizardControls.h"
#include "ui/Wait.h"

namespace fs = std::filesystem;

namespace scenario {

const char kDesktopFolder[] = "C:\\users\\Public\\Desktop";
const char kDesktopLink[] = "C:\\users\\Public\\Desktop\\OrrinvaleRostermind.lnk";
const char kGroupFolder[] =
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\OrrinvaleRostermind";
const char kLinkName[] = "OrrinvaleRostermind.lnk";
const char kGroupName[] = "OrrinvaleRostermind";
const char kRecorderLog[] = "C:\\testbed\\recorder.log";
const char kScenarioRoot[] = "C:\\e2e";

std::string ShellFolder(int csidl) {
  char folder[MAX_PATH] = "";
  return SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_DEFAULT, folder) == S_OK ? folder : "";
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

std::set<std::string> TreeUnder(const std::string& folder) {
  std::set<std::string> paths;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    paths.insert(it->path().lexically_relative(folder).make_preferred().string());
  }
  return paths;
}

bool RemoveTree(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return !Exists(path);
}

bool CreateFolders(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return IsDirectory(path);
}

size_t CountProcesses(const std::string& exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  size_t count = 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

bool WaitUntilNoProcess(const std::string& exeName, DWORD timeoutMs) {
  return ui::WaitUntil([&] { return CountProcesses(exeName) == 0; }, timeoutMs);
}

std::vector<ProgramProcess> ProgramProcesses() {
  std::vector<ProgramProcess> found = ProcessesRunningFrom(kScenarioRoot);
  const std::vector<ProgramProcess> proposed = ProcessesRunningFrom(wizard::kDefaultDestination);
  found.insert(found.end(), proposed.begin(), proposed.end());
  return found;
}

bool CleanMachine() {
  // A recorder still running would write its line after the log was removed.
  bool clean = EndProcessesRunningFrom(kScenarioRoot) && EndProcessesRunningFrom(wizard::kDefaultDestination) &&
               WaitUntilNoProcess("recorder.exe", ui::kDefaultTimeoutMs);
  for (const char* path : {kScenarioRoot, wizard::kDefaultDestination, kDesktopLink, kGroupFolder,
                           kRecorderLog}) {
    clean = RemoveTree(path) && clean;
  }
  for (const std::string& path : {ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kLinkName,
                                  ShellFolder(CSIDL_PROGRAMS) + "\\" + kGroupName}) {
    clean = RemoveTree(path) && clean;
  }
  return clean;
}

}  // namespace scenario
