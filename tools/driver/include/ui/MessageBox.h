// Message boxes that another program shows: an owned, visible "#32770" window with a text
// static (id 0xFFFF), an optional icon static (id 0x440) and buttons with the answer ids.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/Wait.h"
#include "ui/Window.h"

namespace ui
{

enum class MessageBoxIcon
{
    None,
    Error,
    Warning,
    Information,
    Question,
    Unknown
};

struct MessageBoxInfo
{
    Window window;
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::vector<int> buttons;  // IDOK, IDCANCEL, IDYES, IDNO, ... in the order present

    bool HasButton(int id) const;
    // Clicks the button with `id` (IDOK, IDYES, IDNO, ...); true once the box has closed. Esc is
    // no substitute: under Wine it answers IDCANCEL even when the box has no Cancel button.
    bool Answer(int id) const;
};

// Waits until a message box owned by `owner` is shown.
std::optional<MessageBoxInfo> WaitForMessageBox(const Window& owner, DWORD timeoutMs = kDefaultTimeoutMs);
// Waits until a message box of the process `processId` is shown, owned or not.
std::optional<MessageBoxInfo> WaitForProcessMessageBox(DWORD processId, DWORD timeoutMs = kDefaultTimeoutMs);

const char* ToString(MessageBoxIcon icon);

}  // namespace ui
