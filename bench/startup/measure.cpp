// Starts an installer and measures its start: from the process's creation to its first page
// painted, then the private memory it holds while that page is open. The page is the wizard, as
// the installation benchmark finds it: a shown dialog (class "#32770") of the process without
// an owner, whose caption begins with the product's installer caption and which holds a button
// (NSIS's window that tells it verifies its data holds none); painted once neither it nor any
// of its shown controls has anything left to paint. The installer is ended afterwards.
//   measure.exe INSTALLER
// Prints "ms <milliseconds> private_kib <KiB>" and exits 0, or 1 when no page appeared.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstring>

#include "WizardControls.h"

namespace
{

constexpr DWORD kTimeoutMs = 300000;

struct Search
{
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindButton(HWND child, LPARAM context)
{
    char name[16];
    if (IsWindowVisible(child) && GetClassNameA(child, name, sizeof name) > 0 &&
        std::strcmp(name, "Button") == 0)
    {
        *reinterpret_cast<bool*>(context) = true;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindPage(HWND window, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char name[16], title[128];
    if (processId != search->processId || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) != nullptr || GetClassNameA(window, name, sizeof name) == 0 ||
        std::strcmp(name, "#32770") != 0 || GetWindowTextA(window, title, sizeof title) == 0 ||
        std::strncmp(title, wizard::kCaption, sizeof wizard::kCaption - 1) != 0)
        return TRUE;
    bool button = false;
    EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&button));
    if (!button)
        return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM context)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
    {
        *reinterpret_cast<bool*>(context) = true;
        return FALSE;
    }
    return TRUE;
}

bool Painted(HWND page)
{
    bool unpainted = GetUpdateRect(page, nullptr, FALSE) != FALSE;
    if (!unpainted)
        EnumChildWindows(page, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: measure.exe INSTALLER\n");
        return 2;
    }
    char line[MAX_PATH + 3];
    std::snprintf(line, sizeof line, "\"%s\"", argv[1]);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        std::fprintf(stderr, "measure: %s does not start\n", argv[1]);
        return 1;
    }
    Search search = { process.dwProcessId, nullptr };
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    bool shown = false;
    while (!shown && GetTickCount64() < deadline && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    {
        if (search.found == nullptr || !IsWindow(search.found))
        {
            search.found = nullptr;
            EnumWindows(FindPage, reinterpret_cast<LPARAM>(&search));
        }
        shown = search.found != nullptr && Painted(search.found);
        if (!shown)
            Sleep(1);
    }
    QueryPerformanceCounter(&end);

    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    const bool measured =
        shown && GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                      sizeof memory);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!measured)
    {
        std::fprintf(stderr, "measure: %s showed no page\n", argv[1]);
        return 1;
    }
    // Wine leaves PrivateUsage at zero; PagefileUsage, the private memory committed, is what
    // Windows reports as PrivateUsage too.
    std::printf("ms %.2f private_kib %lu\n", Milliseconds(start, end),
                static_cast<unsigned long>(memory.PagefileUsage / 1024));
    return 0;
}
