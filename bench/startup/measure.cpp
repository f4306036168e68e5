// Starts an installer and measures its start: from the process's creation to its first page
// painted (its window shown and its thread idle, so the page's painting is done), then the
// private memory it holds while that page is open. The installer is ended afterwards.
//   measure.exe INSTALLER
// Prints "ms <milliseconds> private_kib <KiB>" and exits 0, or 1 when no page appeared.
#include <windows.h>

#include <psapi.h>

#include <cstdio>

namespace
{

constexpr DWORD kTimeoutMs = 60000;

struct Search
{
    DWORD processId;
    HWND found;
};

// A shown top-level window of the process that holds controls: a wizard's page.
BOOL CALLBACK FindPage(HWND window, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->processId && IsWindowVisible(window) && GetWindow(window, GW_CHILD) != nullptr)
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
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
    while (search.found == nullptr && GetTickCount64() < deadline &&
           WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
    {
        EnumWindows(FindPage, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr)
            Sleep(1);
    }
    const bool shown = search.found != nullptr && WaitForInputIdle(process.hProcess, kTimeoutMs) == 0;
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
