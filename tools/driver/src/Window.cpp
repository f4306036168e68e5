#include "ui/Window.h"

#include "IdleWait.h"
#include "Send.h"
#include "ui/Utf8.h"

namespace ui
{
namespace
{

// Longest text read from a control; a longer one is cut.
constexpr LRESULT kMaxTextLength = 1 << 20;

}  // namespace

bool Window::Exists() const
{
    return handle_ != nullptr && IsWindow(handle_);
}

int Window::Id() const
{
    return GetDlgCtrlID(handle_);
}

std::string Window::ClassName() const
{
    char name[256] = "";
    const int length = GetClassNameA(handle_, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

LONG Window::Style() const
{
    return GetWindowLongA(handle_, GWL_STYLE);
}

bool Window::IsVisible() const
{
    return IsWindowVisible(handle_) != FALSE;
}

bool Window::IsEnabled() const
{
    return IsWindowEnabled(handle_) != FALSE;
}

std::string Window::Text() const
{
    const std::optional<LRESULT> length = SendWideWithTimeout(handle_, WM_GETTEXTLENGTH, 0, 0);
    if (!length || *length <= 0)
        return "";
    std::wstring text(static_cast<size_t>(*length < kMaxTextLength ? *length : kMaxTextLength) + 1, L'\0');
    const std::optional<LRESULT> copied =
        SendWideWithTimeout(handle_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied && *copied > 0 && static_cast<size_t>(*copied) < text.size() ? *copied : 0);
    return Utf8(text);
}

bool Window::IsChecked() const
{
    return SendWithTimeout(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<TextSelection> Window::Selection() const
{
    if (ClassName() != "Edit")
        return std::nullopt;
    const std::optional<LRESULT> packed = SendWithTimeout(handle_, EM_GETSEL, 0, 0);
    if (!packed)
        return std::nullopt;
    return TextSelection{ LOWORD(*packed), HIWORD(*packed) };
}

DWORD Window::ThreadId() const
{
    return GetWindowThreadProcessId(handle_, nullptr);
}

DWORD Window::ProcessId() const
{
    DWORD processId = 0;
    GetWindowThreadProcessId(handle_, &processId);
    return processId;
}

Window Window::Owner() const
{
    return Window(GetWindow(handle_, GW_OWNER));
}

RECT Window::ScreenRect() const
{
    RECT rect = {};
    GetWindowRect(handle_, &rect);
    return rect;
}

SIZE Window::ClientSize() const
{
    RECT rect = {};
    GetClientRect(handle_, &rect);
    return SIZE{ rect.right - rect.left, rect.bottom - rect.top };
}

RECT Window::RectIn(const Window& parent) const
{
    RECT rect = ScreenRect();
    MapWindowPoints(HWND_DESKTOP, parent.handle_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Window Window::Item(int id) const
{
    return Window(GetDlgItem(handle_, id));
}

std::vector<Window> Window::Children() const
{
    std::vector<Window> children;
    for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        children.emplace_back(child);
    }
    return children;
}

Window Window::Focused() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(ThreadId(), &info))
        return Window();
    return Window(info.hwndFocus);
}

int Window::FocusedId() const
{
    const Window focused = Focused();
    return focused.Handle() != nullptr && IsChild(handle_, focused.Handle()) ? focused.Id() : 0;
}

// Messages that the handled ones post in turn (WM_CHAR from a key, WM_COMMAND from a close)
// queue behind a marker, hence several rounds.
bool Window::WaitForIdle(DWORD timeoutMs) const
{
    const HWND top = GetAncestor(handle_, GA_ROOT);
    for (int round = 0; round < 3; ++round)
    {
        if (!WaitForMarker(top, timeoutMs))
            return false;
    }
    return true;
}

}  // namespace ui
