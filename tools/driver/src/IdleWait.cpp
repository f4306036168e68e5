#include "IdleWait.h"

#include <cstring>

#include "IdleMarker.h"
#include "ui/Wait.h"

namespace ui
{
namespace
{

// The hook library beside this program.
HMODULE HookLibrary()
{
    static HMODULE library = []
    {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        if (length == 0 || length >= sizeof path)
            return static_cast<HMODULE>(nullptr);
        char* slash = std::strrchr(path, '\\');
        const size_t folderLength = slash == nullptr ? 0 : static_cast<size_t>(slash + 1 - path);
        if (folderLength + sizeof IDLE_MARKER_HOOK_LIBRARY > sizeof path)
        {
            return static_cast<HMODULE>(nullptr);
        }
        std::memcpy(path + folderLength, IDLE_MARKER_HOOK_LIBRARY, sizeof IDLE_MARKER_HOOK_LIBRARY);
        return LoadLibraryA(path);
    }();
    return library;
}

// Posts the registered message `messageName` to `window` with this process and `number`, and
// waits until the hook in its thread has taken it (true), or the window is gone (true).
bool PostToHook(HWND window, const char* messageName, DWORD number, DWORD timeoutMs)
{
    if (!IsWindow(window))
        return true;
    HMODULE library = HookLibrary();
    if (library == nullptr)
        return false;
    // Through void (*)(), the one function type that any other converts to without a warning.
    const HOOKPROC proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, IDLE_MARKER_HOOK_PROC)));
    const DWORD threadId = GetWindowThreadProcessId(window, nullptr);
    char name[64];
    if (threadId == 0)
        return !IsWindow(window);
    if (proc == nullptr || !IdleMarkerEventName(name, sizeof name, GetCurrentProcessId(), number))
    {
        return false;
    }
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, proc, library, threadId);
    bool handled = event != nullptr && hook != nullptr &&
                   PostMessageA(window, RegisterWindowMessageA(messageName), GetCurrentProcessId(), number);
    // A window that goes away drops the message, so its end is watched too.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (handled && WaitForSingleObject(event, kPollIntervalMs) != WAIT_OBJECT_0 && IsWindow(window))
    {
        handled = GetTickCount64() < deadline;
    }
    if (!handled && !IsWindow(window))
        handled = true;
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    if (event != nullptr)
        CloseHandle(event);
    return handled;
}

DWORD NextRequestNumber()
{
    static DWORD number = 0;
    return ++number;
}

}  // namespace

bool WaitForMarker(HWND window, DWORD timeoutMs)
{
    return PostToHook(window, IDLE_MARKER_MESSAGE, NextRequestNumber(), timeoutMs);
}

std::optional<RECT> MapDialogRectInItsProcess(HWND dialog, const RECT& units, DWORD timeoutMs)
{
    const DWORD number = NextRequestNumber();
    char name[64];
    if (!DialogRectBlockName(name, sizeof name, GetCurrentProcessId(), number))
        return std::nullopt;
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DialogRectBlock), name);
    if (mapping == nullptr)
        return std::nullopt;
    std::optional<RECT> pixels;
    auto* block =
        static_cast<DialogRectBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DialogRectBlock)));
    if (block != nullptr)
    {
        block->rect = units;
        block->mapped = FALSE;
        if (IsWindow(dialog) && PostToHook(dialog, DIALOG_RECT_MESSAGE, number, timeoutMs) && block->mapped)
        {
            pixels = block->rect;
        }
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
    return pixels;
}

}  // namespace ui
