#include "ui/Input.h"

#include "Send.h"
#include "ui/Utf8.h"
#include "ui/Wait.h"

namespace ui
{
namespace
{

// Bits of a key message's lParam.
constexpr LPARAM kRepeatOnce = 1;
constexpr LPARAM kAltDown = 1 << 29;
constexpr LPARAM kWasDown = 1 << 30;
constexpr LPARAM kReleasing = static_cast<LPARAM>(1u << 31);

LPARAM KeyParam(UINT virtualKey, LPARAM flags)
{
    return kRepeatOnce | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16) | flags;
}

HWND KeyTarget(const Window& window)
{
    const Window focused = window.Focused();
    return focused.Handle() != nullptr ? focused.Handle() : window.Handle();
}

bool PostAndWait(const Window& window, HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(target, message, wParam, lParam) && window.WaitForIdle();
}

}  // namespace

bool CanBeClicked(const Window& control)
{
    const Window top(GetAncestor(control.Handle(), GA_ROOT));
    return control.Exists() && control.IsVisible() && control.IsEnabled() && top.IsEnabled();
}

bool Click(const Window& control)
{
    if (!CanBeClicked(control))
        return false;
    return SendWithTimeout(control.Handle(), BM_CLICK, 0, 0) && control.WaitForIdle();
}

bool PostClick(const Window& control)
{
    return CanBeClicked(control) && PostAndWait(control, control.Handle(), BM_CLICK, 0, 0);
}

bool SetText(const Window& edit, const std::string& text)
{
    if (!CanBeClicked(edit) || (edit.Style() & ES_READONLY) != 0)
        return false;
    const std::wstring wide = Wide(text);
    return SendWideWithTimeout(edit.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()))
                   .value_or(FALSE) != FALSE &&
           edit.WaitForIdle();
}

bool Type(const Window& window, const std::string& text)
{
    const HWND target = KeyTarget(window);
    for (const char c : text)
    {
        if (!PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), kRepeatOnce))
            return false;
    }
    return window.WaitForIdle();
}

bool PressKey(const Window& window, UINT virtualKey)
{
    const HWND target = KeyTarget(window);
    return PostMessageA(target, WM_KEYDOWN, virtualKey, KeyParam(virtualKey, 0)) &&
           PostAndWait(window, target, WM_KEYUP, virtualKey, KeyParam(virtualKey, kWasDown | kReleasing));
}

bool ActivateAgain(const Window& topLevel)
{
    const HWND top = GetAncestor(topLevel.Handle(), GA_ROOT);
    const DWORD thread = GetWindowThreadProcessId(top, nullptr);
    const auto activeInItsThread = [&]
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndActive == top;
    };
    SetForegroundWindow(GetDesktopWindow());
    if (!WaitUntil([&] { return !activeInItsThread(); }) || !topLevel.WaitForIdle())
        return false;
    SetForegroundWindow(top);
    return WaitUntil([&] { return activeInItsThread() && GetForegroundWindow() == top; }) &&
           topLevel.WaitForIdle();
}

bool PressAltF4(const Window& window)
{
    const HWND target = KeyTarget(window);
    return PostMessageA(target, WM_SYSKEYDOWN, VK_F4, KeyParam(VK_F4, kAltDown)) &&
           PostAndWait(window, target, WM_SYSKEYUP, VK_F4, KeyParam(VK_F4, kAltDown | kWasDown | kReleasing));
}

bool PressMnemonic(const Window& window, char letter)
{
    const UINT virtualKey = VkKeyScanA(letter) & 0xFF;
    return PostAndWait(window, KeyTarget(window), WM_SYSCHAR, static_cast<unsigned char>(letter),
                       KeyParam(virtualKey, kAltDown));
}

bool CloseBox(const Window& topLevel)
{
    return PostAndWait(topLevel, topLevel.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace ui
