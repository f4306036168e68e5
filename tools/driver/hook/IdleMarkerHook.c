/* Loaded by Windows into the thread that a test drives. When that thread takes the driver's
   marker message from its queue, everything posted before the marker has been handled; the hook
   then signals the event that the driver named in the marker. It answers the driver's
   questions that only the driven process can answer the same way. */
#include <windows.h>

#include <stdio.h>

#include "IdleMarker.h"

/* Converts the block of the request `driverId`, `number` in place. */
static void MapDialogRectOfRequest(HWND dialog, DWORD driverId, DWORD number)
{
    char name[64];
    HANDLE mapping;
    DialogRectBlock* block;
    if (!DialogRectBlockName(name, sizeof name, driverId, number))
        return;
    mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (mapping == NULL)
        return;
    block = (DialogRectBlock*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof *block);
    if (block != NULL)
    {
        block->mapped = MapDialogRect(dialog, &block->rect);
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

__declspec(dllexport) LRESULT CALLBACK IdleMarkerHookProc(int code, WPARAM removal, LPARAM message)
{
    const MSG* msg = (const MSG*)message;
    static UINT marker = 0;
    static UINT rectRequest = 0;
    if (marker == 0)
        marker = RegisterWindowMessageA(IDLE_MARKER_MESSAGE);
    if (rectRequest == 0)
        rectRequest = RegisterWindowMessageA(DIALOG_RECT_MESSAGE);
    if (code == HC_ACTION && removal == PM_REMOVE && (msg->message == marker || msg->message == rectRequest))
    {
        char name[64];
        HANDLE event;
        if (msg->message == rectRequest)
        {
            MapDialogRectOfRequest(msg->hwnd, (DWORD)msg->wParam, (DWORD)msg->lParam);
        }
        if (IdleMarkerEventName(name, sizeof name, (DWORD)msg->wParam, (DWORD)msg->lParam))
        {
            event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
            if (event != NULL)
            {
                SetEvent(event);
                CloseHandle(event);
            }
        }
    }
    return CallNextHookEx(NULL, code, removal, message);
}
