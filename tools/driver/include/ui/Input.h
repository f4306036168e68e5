// Acting on another program's windows as a person would with the mouse and the keyboard.
// Every action returns once the target thread has handled it (see Window::WaitForIdle), and
// false when it could not be done.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Window.h"

namespace ui
{

// A person can click a control only while it and its top-level window are shown and enabled
// (Wine delivers BM_CLICK to a disabled button, so this is checked here).
bool CanBeClicked(const Window& control);

// Clicks a button and returns when its handler has returned. Use PostClick when the click opens
// a modal window, which would keep the handler from returning.
bool Click(const Window& control);
bool PostClick(const Window& control);

// Replaces an editable edit's text (the edit reports EN_UPDATE and EN_CHANGE as for typing).
// `text` is UTF-8: the edit gets its characters, as typing them gives them.
bool SetText(const Window& edit, const std::string& text);

// Types characters into the focused control of `window`'s thread.
bool Type(const Window& window, const std::string& text);

// Presses and releases a key in the focused control of `window`'s thread (the window itself when
// nothing has the focus): VK_TAB, VK_RETURN, VK_ESCAPE, VK_BACK, ...
bool PressKey(const Window& window, UINT virtualKey);

// Gives the foreground to the desktop and then back to `topLevel`, as a person clicking beside
// a window and then on it; false when `topLevel` did not come back to the foreground.
bool ActivateAgain(const Window& topLevel);

// Alt+F4 in the focused control of `window`'s thread.
bool PressAltF4(const Window& window);

// Alt+letter, which a dialog takes as the mnemonic of the control whose text has "&letter".
bool PressMnemonic(const Window& window, char letter);

// The title bar's close box, and equally the system menu's Close: both come as SC_CLOSE.
bool CloseBox(const Window& topLevel);

}  // namespace ui
