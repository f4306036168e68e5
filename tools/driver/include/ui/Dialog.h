// A dialog of another program, driven by its control ids.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/Wait.h"
#include "ui/Window.h"

namespace ui
{

class Dialog : public Window
{
public:
    Dialog() = default;
    explicit Dialog(const Window& window) : Window(window)
    {
    }

    // Waits until a dialog (class "#32770") with `caption` is shown, of `processId` when not 0.
    static Dialog WaitFor(const std::string& caption, DWORD processId = 0,
                          DWORD timeoutMs = kDefaultTimeoutMs);

    bool Click(int id) const;
    bool PostClick(int id) const;
    bool SetText(int id, const std::string& text) const;
    bool Type(const std::string& text) const;
    bool PressKey(UINT virtualKey) const;
    bool PressAltF4() const;
    bool PressMnemonic(char letter) const;
    bool CloseBox() const;

    // `units` (left, top, right, bottom in this dialog's units) in client pixels, as the dialog's
    // own MapDialogRect gives them at its font; nothing when that failed.
    std::optional<RECT> MapDialogRect(const RECT& units) const;
};

}  // namespace ui
