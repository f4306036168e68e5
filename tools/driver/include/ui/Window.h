// A window of another process, read as a person would see it. Texts go through WM_GETTEXT,
// because GetWindowText returns nothing for another process's controls.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/Wait.h"

namespace ui
{

struct TextSelection
{
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const TextSelection& other) const
    {
        return start == other.start && end == other.end;
    }
};

class Window
{
public:
    Window() = default;
    explicit Window(HWND handle) : handle_(handle)
    {
    }

    HWND Handle() const
    {
        return handle_;
    }
    bool Exists() const;
    explicit operator bool() const
    {
        return Exists();
    }

    int Id() const;
    std::string ClassName() const;
    LONG Style() const;
    bool IsVisible() const;
    bool IsEnabled() const;
    // In UTF-8, whatever the code page.
    std::string Text() const;
    bool IsChecked() const;
    // The edit's selection; nothing when this is no edit control.
    std::optional<TextSelection> Selection() const;

    DWORD ThreadId() const;
    DWORD ProcessId() const;
    Window Owner() const;
    RECT ScreenRect() const;
    SIZE ClientSize() const;
    // This window's rectangle in the client coordinates of `parent`.
    RECT RectIn(const Window& parent) const;

    // The child control with `id` (an empty Window when there is none).
    Window Item(int id) const;
    // The direct children in z order, which for a dialog is the tab order.
    std::vector<Window> Children() const;
    // The window that has the keyboard focus in this window's thread (empty when none).
    Window Focused() const;
    // The id of the focused control when it is a child of this window, 0 otherwise.
    int FocusedId() const;

    // Returns once the window's thread has handled everything posted to it so far, including what
    // handling those messages posted in turn (a few rounds deep), or once the window is gone.
    // False when it did not within `timeoutMs`.
    bool WaitForIdle(DWORD timeoutMs = kDefaultTimeoutMs) const;

private:
    HWND handle_ = nullptr;
};

}  // namespace ui
