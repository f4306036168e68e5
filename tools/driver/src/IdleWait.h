// Tells when another thread has handled everything posted to it so far.
#pragma once

#include <windows.h>

#include <optional>

namespace ui
{

// Posts a marker to `window` and waits until its thread takes it from the queue (true), or until
// the window is gone (true: nothing is left to wait for). False when neither happened within
// `timeoutMs`, or the hook library beside this program could not be used.
bool WaitForMarker(HWND window, DWORD timeoutMs);

// `units` (left, top, right, bottom in dialog units) in pixels of `dialog`, converted by
// MapDialogRect in the dialog's own thread; nothing when that could not be done in `timeoutMs`.
std::optional<RECT> MapDialogRectInItsProcess(HWND dialog, const RECT& units, DWORD timeoutMs);

}  // namespace ui
