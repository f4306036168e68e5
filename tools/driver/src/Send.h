// Sending a message to another program's window with an upper bound on the wait, so that a hung
// program fails a test instead of hanging it.
#pragma once

#include <windows.h>

#include <optional>

namespace ui
{

// The message's result, or nothing when it was not answered in time. Only for messages without
// pointers, or whose pointers the system copies across processes.
std::optional<LRESULT> SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same with the message's texts in UTF-16, which the system converts for an ANSI window.
std::optional<LRESULT> SendWideWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ui
