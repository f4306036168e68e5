#include "Send.h"

#include "ui/Wait.h"

namespace ui
{

std::optional<LRESULT> SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kDefaultTimeoutMs, &result))
    {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

std::optional<LRESULT> SendWideWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kDefaultTimeoutMs, &result))
    {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

}  // namespace ui
