#include "ui/Find.h"

namespace ui
{
namespace
{

bool Matches(const Window& window, const WindowQuery& query)
{
    if (!window.IsVisible())
        return false;
    if (query.processId != 0 && window.ProcessId() != query.processId)
        return false;
    if (query.owner != nullptr && window.Owner().Handle() != query.owner)
        return false;
    if (query.className && window.ClassName() != *query.className)
        return false;
    if (query.caption && window.Text() != *query.caption)
        return false;
    return !query.accept || query.accept(window);
}

struct Search
{
    const WindowQuery* query;
    HWND found;
};

BOOL CALLBACK CheckWindow(HWND handle, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    if (!Matches(Window(handle), *search->query))
        return TRUE;
    search->found = handle;
    return FALSE;
}

}  // namespace

Window FindVisibleWindow(const WindowQuery& query)
{
    Search search = { &query, nullptr };
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    return Window(search.found);
}

Window WaitForWindow(const WindowQuery& query, DWORD timeoutMs)
{
    Window found;
    WaitUntil([&] { return static_cast<bool>(found = FindVisibleWindow(query)); }, timeoutMs);
    return found;
}

bool WaitUntilClosed(const Window& window, DWORD timeoutMs)
{
    return WaitUntil([&] { return !window.Exists() || !window.IsVisible(); }, timeoutMs);
}

}  // namespace ui
