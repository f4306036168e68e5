#include "Machine.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include "WizardControls.h"
#include "ui/Utf8.h"
#include "ui/Wait.h"

namespace scenario
{

const char kDesktopFolder[] = "C:\\users\\Public\\Desktop";
const char kDesktopLink[] = "C:\\users\\Public\\Desktop\\OrrinvaleRostermind.lnk";
const char kGroupFolder[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\OrrinvaleRostermind";
const char kLinkName[] = "OrrinvaleRostermind.lnk";
const char kGroupName[] = "OrrinvaleRostermind";
const char kRecorderLog[] = "C:\\testbed\\recorder.log";
const char kScenarioRoot[] = "C:\\e2e";

std::string ShellFolder(int csidl)
{
    WCHAR folder[MAX_PATH] = L"";
    return SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_DEFAULT, folder) == S_OK ? ui::Utf8(folder)
                                                                                         : "";
}

size_t CountProcesses(const std::string& exeName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    size_t count = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    {
        if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0)
            ++count;
    }
    CloseHandle(snapshot);
    return count;
}

bool WaitUntilNoProcess(const std::string& exeName, DWORD timeoutMs)
{
    return ui::WaitUntil([&] { return CountProcesses(exeName) == 0; }, timeoutMs);
}

std::vector<ProgramProcess> ProgramProcesses()
{
    std::vector<ProgramProcess> found = ProcessesRunningFrom(kScenarioRoot);
    const std::vector<ProgramProcess> proposed = ProcessesRunningFrom(wizard::kDefaultDestination);
    found.insert(found.end(), proposed.begin(), proposed.end());
    return found;
}

bool CleanMachine()
{
    // A recorder still running would write its line after the log was removed.
    bool clean = EndProcessesRunningFrom(kScenarioRoot) &&
                 EndProcessesRunningFrom(wizard::kDefaultDestination) &&
                 WaitUntilNoProcess("recorder.exe", ui::kDefaultTimeoutMs);
    for (const char* path :
         { kScenarioRoot, wizard::kDefaultDestination, kDesktopLink, kGroupFolder, kRecorderLog })
    {
        clean = RemoveTree(path) && clean;
    }
    for (const std::string& path : { ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kLinkName,
                                     ShellFolder(CSIDL_PROGRAMS) + "\\" + kGroupName })
    {
        clean = RemoveTree(path) && clean;
    }
    return clean;
}

}  // namespace scenario
