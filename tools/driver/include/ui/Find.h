// Finding another program's top-level windows, waiting until they are shown.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/Wait.h"
#include "ui/Window.h"

namespace ui
{

// What a wanted top-level window looks like; unset fields match anything.
struct WindowQuery
{
    std::optional<std::string> className;
    std::optional<std::string> caption;
    DWORD processId = 0;
    HWND owner = nullptr;
    // A further test, such as which controls the window holds.
    std::function<bool(const Window&)> accept;
};

// The first visible top-level window matching `query`, if there is one now.
Window FindVisibleWindow(const WindowQuery& query);

// Waits until a visible top-level window matches `query`; an empty Window after `timeoutMs`.
Window WaitForWindow(const WindowQuery& query, DWORD timeoutMs = kDefaultTimeoutMs);

// Waits until `window` is gone or hidden (a closed dialog or message box).
bool WaitUntilClosed(const Window& window, DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace ui
