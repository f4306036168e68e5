#include "ProgramProcess.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <cstring>

#include "ui/Utf8.h"
#include "ui/Wait.h"

namespace scenario
{
namespace
{

constexpr DWORD kCloseTimeoutMs = 5000;

// The start of the process parameters block of a 32-bit process, as the system lays it out
// (winternl.h keeps these fields reserved).
struct ProcessParameters32
{
    ULONG maximumLength;
    ULONG length;
    ULONG flags;
    ULONG debugFlags;
    ULONG consoleHandle;
    ULONG consoleFlags;
    ULONG standardHandles[3];
    USHORT currentDirectoryLength;  // in bytes
    USHORT currentDirectoryMaximumLength;
    ULONG currentDirectoryBuffer;
    ULONG currentDirectoryHandle;
    ULONG dllPath[2];
    ULONG imagePathName[2];
    ULONG commandLine[2];
    ULONG environment;
    ULONG startingPlace[4];
    ULONG countCharacters[2];
    ULONG fillAttribute;
    ULONG windowFlags;  // the STARTUPINFO's dwFlags
    ULONG showWindow;   // its wShowWindow
};
// Without this flag the block's pointers are offsets from its own start.
constexpr ULONG kParametersNormalised = 1;

std::string WithBackslash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

std::optional<std::string> ImageOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return std::nullopt;
    WCHAR image[MAX_PATH * 4] = {};
    DWORD length = MAX_PATH * 4;
    const BOOL found = QueryFullProcessImageNameW(process, 0, image, &length);
    CloseHandle(process);
    if (!found)
        return std::nullopt;
    return ui::Utf8(std::wstring(image, length));
}

template <typename T>
bool ReadFrom(HANDLE process, ULONG_PTR address, T& value)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), &value, sizeof value, &read) &&
           read == sizeof value;
}

// The process parameters block of `process`, and where it lies in the process.
bool ReadParameters(HANDLE process, ProcessParameters32& parameters, ULONG_PTR& parametersAddress)
{
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG size = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &size) != 0)
        return false;
    PEB peb = {};
    if (basic.PebBaseAddress == nullptr ||
        !ReadFrom(process, reinterpret_cast<ULONG_PTR>(basic.PebBaseAddress), peb))
    {
        return false;
    }
    parametersAddress = reinterpret_cast<ULONG_PTR>(peb.ProcessParameters);
    return parametersAddress != 0 && ReadFrom(process, parametersAddress, parameters);
}

std::optional<std::string> ReadWorkingDirectory(HANDLE process)
{
    ProcessParameters32 parameters = {};
    ULONG_PTR parametersAddress = 0;
    if (!ReadParameters(process, parameters, parametersAddress))
        return std::nullopt;
    const size_t characters = parameters.currentDirectoryLength / sizeof(wchar_t);
    if (characters == 0 || characters >= MAX_PATH * 4)
        return std::nullopt;
    ULONG_PTR buffer = parameters.currentDirectoryBuffer;
    if ((parameters.flags & kParametersNormalised) == 0)
        buffer += parametersAddress;
    std::wstring wide(characters, L'\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(buffer), &wide[0], characters * sizeof(wchar_t),
                           &read) ||
        read != characters * sizeof(wchar_t))
    {
        return std::nullopt;
    }
    std::string text = ui::Utf8(wide);
    // The block keeps the trailing backslash that GetCurrentDirectory drops but on a root.
    if (text.size() > 3 && text.back() == '\\')
        text.pop_back();
    return text;
}

BOOL CALLBACK CloseWindowOfProcess(HWND window, LPARAM processId)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId) && IsWindowVisible(window))
    {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Closes the windows of one process and waits for it to end; terminates it if it does not.
void EndProcess(DWORD processId)
{
    HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return;
    // A program just started may not have shown its window yet; once it waits for input it has.
    WaitForInputIdle(process, kCloseTimeoutMs);
    EnumWindows(CloseWindowOfProcess, static_cast<LPARAM>(processId));
    if (WaitForSingleObject(process, kCloseTimeoutMs) != WAIT_OBJECT_0)
    {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, kCloseTimeoutMs);
    }
    CloseHandle(process);
}

}  // namespace

std::vector<ProgramProcess> ProcessesRunningFrom(const std::string& folder)
{
    std::vector<ProgramProcess> found;
    const std::string prefix = WithBackslash(folder);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    {
        const std::optional<std::string> image = ImageOf(entry.th32ProcessID);
        if (image && image->size() > prefix.size() &&
            _strnicmp(image->c_str(), prefix.c_str(), prefix.size()) == 0)
        {
            found.push_back({ entry.th32ProcessID, *image });
        }
    }
    CloseHandle(snapshot);
    return found;
}

std::optional<std::string> WorkingDirectoryOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr)
        return std::nullopt;
    // A process just created has its parameters only once its own start-up has placed them.
    std::optional<std::string> directory;
    ui::WaitUntil([&] { return (directory = ReadWorkingDirectory(process)).has_value(); });
    CloseHandle(process);
    return directory;
}

std::optional<int> ShowCommandOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr)
        return std::nullopt;
    ProcessParameters32 parameters = {};
    ULONG_PTR parametersAddress = 0;
    std::optional<int> show;
    if (ui::WaitUntil([&] { return ReadParameters(process, parameters, parametersAddress); }))
    {
        show = (parameters.windowFlags & STARTF_USESHOWWINDOW) != 0 ? static_cast<int>(parameters.showWindow)
                                                                    : SW_SHOWDEFAULT;
    }
    CloseHandle(process);
    return show;
}

bool EndProcessesRunningFrom(const std::string& folder)
{
    for (const ProgramProcess& process : ProcessesRunningFrom(folder))
        EndProcess(process.id);
    return ProcessesRunningFrom(folder).empty();
}

}  // namespace scenario
