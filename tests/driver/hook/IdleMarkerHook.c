/* Loaded by Windows into the thread that a test drives. When that thread takes the driver's
   marker message from its queue, everything posted before the marker has been handled; the hook
   then signals the event that the driver named in the marker. */
#include <windows.h>

#include <stdio.h>

#include "IdleMarker.h"

__declspec(dllexport) LRESULT CALLBACK IdleMarkerHookProc(int code, WPARAM removal,
                                                         LPARAM message) {
  const MSG* msg = (const MSG*)message;
  static UINT marker = 0;
  if (marker == 0) marker = RegisterWindowMessageA(IDLE_MARKER_MESSAGE);
  if (code == HC_ACTION && removal == PM_REMOVE && msg->message == marker) {
    char name[64];
    HANDLE event;
    if (IdleMarkerEventName(name, sizeof name, (DWORD)msg->wParam, (DWORD)msg->lParam)) {
      event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
      if (event != NULL) {
        SetEvent(event);
        CloseHandle(event);
      }
    }
  }
  return CallNextHookEx(NULL, code, removal, message);
}
