// Tells when another thread has handled everything posted to it so far.
#pragma once

#include <windows.h>

namespace ui {

// Posts a marker to `window` and waits until its thread takes it from the queue (true), or until
// the window is gone (true: nothing is left to wait for). False when neither happened within
// `timeoutMs`, or the hook library beside this program could not be used.
bool WaitForMarker(HWND window, DWORD timeoutMs);

}  // namespace ui
