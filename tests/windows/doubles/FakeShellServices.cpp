// A stand-in for the installer's shell bindings, for cases the real shell cannot
// produce on demand. Every behaviour is opt-in through an environment variable and
// otherwise passes through to the real call, so one build serves every case:
//   FAKE_SHELL_LOG=path             append one line per call to this file
//   FAKE_SHELL_FOLDER_<csidl hex>=  FAIL | FAIL:text | EMPTY | a path  (e.g. FAKE_SHELL_FOLDER_26)
//                                   FAIL:text fails after writing the text into the buffer
//   FAKE_SHELL_BROWSE=              NOPATH | EMPTYPATH | CANCEL | a path; the faked picker logs
//                                   its description and calls the callback as the shell's does
//   FAKE_SHELL_ALLOCATOR=           FAIL | NULL
//   FAKE_SHELL_LINK=                FAIL_CREATE | FAIL_QUERY | FAIL_SAVE | RECORD
//   FAKE_SHELL_EXECUTE=RECORD       log only, start nothing
//   FAKE_SHELL_CREATE_FOLDER=RECORD log only, create nothing
//   FAKE_SHELL_MOVE=                RECORD | REFUSE_READ_ONLY  log each file move and its result;
//                                   REFUSE_READ_ONLY also refuses, as Windows does, to replace a
//                                   read-only file
//   FAKE_SHELL_DELETE=RECORD        log each file deletion and its result
//   FAKE_SHELL_HOLD=milliseconds    before the first try of each file move and each deletion,
//   FAKE_SHELL_HOLDER=path          the program that FAKE_SHELL_HOLDER names holds the file being
//                                   moved or deleted open, unshared, for that long, as a scanner
//                                   holds a new file
//   FAKE_SHELL_KILL=WHEN:CALL:NAME[:N]  ends the process at once, as a kill would, BEFORE or AFTER
//                                   the Nth (1st) call of CreateNewFile, SetWriteTime, SetAttributes,
//                                   MoveFileOver or DeleteFileAt on a path that holds NAME (for a
//                                   move its source), and logs "Killed|WHEN|CALL|path" first
#include "shell/ShellServices.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FakeShellLink.h"
#include "FakeShellLog.h"

namespace
{
std::string Setting(const char* name)
{
    char value[1024];
    DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

void CopyPath(const std::string& text, LPSTR path)
{
    snprintf(path, MAX_PATH, "%s", text.c_str());
}

// The list a faked picker "returns": valid for the shell allocator, names no folder.
PIDLIST_ABSOLUTE NewDummyItemList()
{
    auto* list = static_cast<PIDLIST_ABSOLUTE>(::CoTaskMemAlloc(sizeof(USHORT)));
    if (list != nullptr)
        list->mkid.cb = 0;
    return list;
}

// Starts the holder on path and returns once it holds the file, or has given up.
void HoldForAMoment(const std::string& path, const std::string& milliseconds)
{
    static int holds = 0;
    char eventName[64];
    snprintf(eventName, sizeof eventName, "FakeShellHeld-%lu-%d", ::GetCurrentProcessId(), ++holds);
    HANDLE held = ::CreateEventA(nullptr, TRUE, FALSE, eventName);
    const std::string command =
        "\"" + Setting("FAKE_SHELL_HOLDER") + "\" \"" + path + "\" " + milliseconds + " " + eventName;
    std::vector<char> commandLine(command.begin(), command.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (held != nullptr && ::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                            nullptr, &startup, &process))
    {
        const HANDLE waits[] = { held, process.hProcess };
        ::WaitForMultipleObjects(2, waits, FALSE, 10000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    if (held != nullptr)
        ::CloseHandle(held);
    FakeShellLog(("HoldFile|" + path).c_str());
}

bool IsReadOnly(LPCSTR path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The move or deletion whose last try failed: its next try is a retry, met by no new hold.
std::string lastFailedMove;
std::string lastFailedDelete;

// Ends the process when FAKE_SHELL_KILL names this moment of this call on this path.
void KillAt(const char* when, const char* call, const std::string& path)
{
    static int seen = 0;
    const std::string setting = Setting("FAKE_SHELL_KILL");
    const size_t first = setting.find(':');
    const size_t second = first == std::string::npos ? first : setting.find(':', first + 1);
    if (second == std::string::npos)
        return;
    const size_t third = setting.find(':', second + 1);
    const std::string name =
        setting.substr(second + 1, third == std::string::npos ? third : third - second - 1);
    const int count = third == std::string::npos ? 1 : std::atoi(setting.c_str() + third + 1);
    if (setting.compare(0, first, when) != 0 || setting.compare(first + 1, second - first - 1, call) != 0 ||
        path.find(name) == std::string::npos || ++seen != count)
        return;
    FakeShellLog((std::string("Killed|") + when + "|" + call + "|" + path).c_str());
    ::TerminateProcess(::GetCurrentProcess(), 9);
}

// The path of an open file, for the kill's match; Wine gives it with a "\\?\" before it.
std::string PathOf(HANDLE file)
{
    using GetFinalPath = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
    const auto get = reinterpret_cast<GetFinalPath>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
    char path[MAX_PATH];
    const DWORD length = get != nullptr ? get(file, path, sizeof path, 0) : 0;
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

bool fakedBrowse = false;
std::string fakedBrowsePath;
PCIDLIST_ABSOLUTE fakedList = nullptr;

// Which list a call was given: the one the faked picker returned, or another.
const char* ListName(const void* list)
{
    return list != nullptr && list == fakedList ? "the picker's list" : "another list";
}

std::string Hex(ULONG_PTR value)
{
    char text[32];
    snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
    return text;
}

// The picker description as the stand-in was given it.
void LogPickerDescription(const BROWSEINFOA& picker)
{
    FakeShellLog(("PickerDescription|owner " + Hex(reinterpret_cast<ULONG_PTR>(picker.hwndOwner)) + "|root " +
                  (picker.pidlRoot ? "given" : "none") + "|title " +
                  (picker.lpszTitle ? picker.lpszTitle : "none") + "|flags " + Hex(picker.ulFlags) +
                  "|name buffer " + (picker.pszDisplayName ? "given" : "none"))
                     .c_str());
}

bool insidePickerCallback = false;

// Stands for the picker's window: logs each request it gets, sent during the callback or
// posted to be handled after it.
LRESULT CALLBACK PickerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER)
        return ::DefWindowProcA(window, message, wParam, lParam);
    const std::string path = wParam ? std::string(reinterpret_cast<const char*>(lParam)) : "<item list>";
    FakeShellLog((std::string("PickerWindow|") + (insidePickerCallback ? "sent" : "posted") + "|" +
                  Hex(message) + "|" + Hex(wParam) + "|" + path)
                     .c_str());
    return 0;
}

// What the picker does once its window exists: calls the callback with BFFM_INITIALIZED,
// then handles what was posted to its window.
void PlayPickerInitialised(const BROWSEINFOA& picker)
{
    if (picker.lpfn == nullptr)
    {
        FakeShellLog("PickerCallback|none");
        return;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PickerWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FakeShellPicker";
    ::RegisterClassA(&windowClass);
    HWND window = ::CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
    insidePickerCallback = true;
    const int result = picker.lpfn(window, BFFM_INITIALIZED, 0, picker.lParam);
    insidePickerCallback = false;
    FakeShellLog(("PickerCallback|" + std::to_string(result)).c_str());
    MSG message;
    while (::PeekMessageA(&message, window, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&message);
    ::DestroyWindow(window);
}

// Logs each Free and Release, so a test sees that the item list is freed.
class RecordingAllocator final : public IMalloc
{
public:
    explicit RecordingAllocator(IMalloc* real) : real_(real)
    {
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return real_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return ++count_;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        FakeShellLog("Allocator.Release");
        if (--count_ == 0)
        {
            real_->Release();
            delete this;
            return 0;
        }
        return count_;
    }
    void* STDMETHODCALLTYPE Alloc(SIZE_T size) override
    {
        return real_->Alloc(size);
    }
    void* STDMETHODCALLTYPE Realloc(void* block, SIZE_T size) override
    {
        return real_->Realloc(block, size);
    }
    void STDMETHODCALLTYPE Free(void* block) override
    {
        FakeShellLog((std::string("Allocator.Free|") + ListName(block)).c_str());
        real_->Free(block);
    }
    SIZE_T STDMETHODCALLTYPE GetSize(void* block) override
    {
        return real_->GetSize(block);
    }
    int STDMETHODCALLTYPE DidAlloc(void* block) override
    {
        return real_->DidAlloc(block);
    }
    void STDMETHODCALLTYPE HeapMinimize() override
    {
        real_->HeapMinimize();
    }

private:
    IMalloc* real_;
    ULONG count_ = 1;
};
}

HRESULT InitializeCom()
{
    FakeShellLog("InitializeCom");
    return ::CoInitialize(nullptr);
}

HRESULT GetShellFolderPath(int csidl, DWORD flags, LPSTR path)
{
    char name[64];
    snprintf(name, sizeof name, "FAKE_SHELL_FOLDER_%x", csidl);
    const std::string setting = Setting(name);
    char line[128];
    snprintf(line, sizeof line, "GetShellFolderPath|%x|%lu", csidl, static_cast<unsigned long>(flags));
    FakeShellLog(line);
    if (setting.empty())
        return ::SHGetFolderPathA(nullptr, csidl, nullptr, flags, path);
    if (setting == "FAIL")
        return E_FAIL;
    if (setting.compare(0, 5, "FAIL:") == 0)
    {
        CopyPath(setting.substr(5), path);
        return E_FAIL;
    }
    CopyPath(setting == "EMPTY" ? std::string() : setting, path);
    return S_OK;
}

PIDLIST_ABSOLUTE BrowseForFolder(LPBROWSEINFOA picker)
{
    const char* preselection = reinterpret_cast<const char*>(picker->lParam);
    FakeShellLog((std::string("BrowseForFolder|") + (preselection ? preselection : "")).c_str());
    const std::string setting = Setting("FAKE_SHELL_BROWSE");
    fakedBrowse = !setting.empty();
    if (!fakedBrowse)
        return ::SHBrowseForFolderA(picker);
    LogPickerDescription(*picker);
    PlayPickerInitialised(*picker);
    if (setting == "CANCEL")
        return nullptr;
    fakedBrowsePath = setting == "NOPATH" || setting == "EMPTYPATH" ? std::string() : setting;
    PIDLIST_ABSOLUTE list = NewDummyItemList();
    fakedList = list;
    return list;
}

BOOL GetPathFromItemList(PCIDLIST_ABSOLUTE list, LPSTR path)
{
    FakeShellLog((std::string("GetPathFromItemList|") + ListName(list)).c_str());
    if (!fakedBrowse)
        return ::SHGetPathFromIDListA(list, path);
    if (Setting("FAKE_SHELL_BROWSE") == "NOPATH")
        return FALSE;
    CopyPath(fakedBrowsePath, path);
    return TRUE;
}

HRESULT GetShellAllocator(IMalloc** allocator)
{
    FakeShellLog("GetShellAllocator");
    const std::string setting = Setting("FAKE_SHELL_ALLOCATOR");
    if (setting == "FAIL")
        return E_FAIL;
    if (setting == "NULL")
    {
        *allocator = nullptr;
        return S_OK;
    }
    IMalloc* real = nullptr;
    HRESULT result = ::SHGetMalloc(&real);
    if (FAILED(result))
        return result;
    *allocator = new RecordingAllocator(real);
    return S_OK;
}

void OpenWithShell(LPCSTR file, LPCSTR directory)
{
    FakeShellLog((std::string("OpenWithShell|") + file + "|" + (directory ? directory : "")).c_str());
    if (Setting("FAKE_SHELL_EXECUTE") != "RECORD")
        ::ShellExecuteA(nullptr, "open", file, nullptr, directory, SW_SHOW);
}

HRESULT CreateShellLink(IShellLinkA** link)
{
    FakeShellLog("CreateShellLink");
    const std::string setting = Setting("FAKE_SHELL_LINK");
    if (setting.empty())
        return ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(link));
    if (setting == "FAIL_CREATE")
        return REGDB_E_CLASSNOTREG;
    *link = NewFakeShellLink(setting == "FAIL_QUERY", setting == "FAIL_SAVE");
    return S_OK;
}

void CreateFolder(LPCSTR path)
{
    FakeShellLog((std::string("CreateFolder|") + path).c_str());
    if (Setting("FAKE_SHELL_CREATE_FOLDER") != "RECORD")
        ::CreateDirectoryA(path, nullptr);
}

HANDLE CreateNewFile(LPCSTR path, DWORD attributes)
{
    KillAt("BEFORE", "CreateNewFile", path);
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    const DWORD error = ::GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        KillAt("AFTER", "CreateNewFile", path);
    ::SetLastError(error);
    return file;
}

BOOL SetWriteTime(HANDLE file, const FILETIME& time)
{
    const std::string path = PathOf(file);
    KillAt("BEFORE", "SetWriteTime", path);
    const BOOL set = ::SetFileTime(file, nullptr, nullptr, &time);
    const DWORD error = ::GetLastError();
    if (set)
        KillAt("AFTER", "SetWriteTime", path);
    ::SetLastError(error);
    return set;
}

BOOL SetAttributes(LPCSTR path, DWORD attributes)
{
    KillAt("BEFORE", "SetAttributes", path);
    const BOOL set = ::SetFileAttributesA(path, attributes);
    const DWORD error = ::GetLastError();
    if (set)
        KillAt("AFTER", "SetAttributes", path);
    ::SetLastError(error);
    return set;
}

BOOL MoveFileOver(LPCSTR from, LPCSTR to)
{
    const std::string setting = Setting("FAKE_SHELL_MOVE");
    const std::string hold = Setting("FAKE_SHELL_HOLD");
    const std::string move = std::string(from) + "|" + to;
    if (!hold.empty() && move != lastFailedMove)
        HoldForAMoment(from, hold);
    KillAt("BEFORE", "MoveFileOver", from);
    BOOL moved = FALSE;
    DWORD error = ERROR_ACCESS_DENIED;
    if (setting != "REFUSE_READ_ONLY" || !IsReadOnly(to))
    {
        moved = ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
        error = moved ? ERROR_SUCCESS : ::GetLastError();
    }
    lastFailedMove = moved ? std::string() : move;
    if (!setting.empty())
        FakeShellLog(
            ("MoveFileOver|" + move + "|" + (moved ? "ok" : "error " + std::to_string(error))).c_str());
    KillAt("AFTER", "MoveFileOver", from);
    ::SetLastError(error);
    return moved;
}

BOOL DeleteFileAt(LPCSTR path)
{
    const std::string hold = Setting("FAKE_SHELL_HOLD");
    if (!hold.empty() && path != lastFailedDelete)
        HoldForAMoment(path, hold);
    KillAt("BEFORE", "DeleteFileAt", path);
    const BOOL deleted = ::DeleteFileA(path);
    const DWORD error = deleted ? ERROR_SUCCESS : ::GetLastError();
    lastFailedDelete = deleted ? std::string() : std::string(path);
    if (Setting("FAKE_SHELL_DELETE") == "RECORD")
        FakeShellLog(
            (std::string("DeleteFileAt|") + path + "|" + (deleted ? "ok" : "error " + std::to_string(error)))
                .c_str());
    if (deleted)
        KillAt("AFTER", "DeleteFileAt", path);
    ::SetLastError(error);
    return deleted;
}
