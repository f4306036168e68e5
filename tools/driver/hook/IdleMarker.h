/* What the driver and its hook library share about the idle marker message. */
#ifndef UIDRIVER_IDLE_MARKER_H
#define UIDRIVER_IDLE_MARKER_H

#include <windows.h>

#include <stdio.h>

#define IDLE_MARKER_MESSAGE "uidriver.IdleMarker"
#define IDLE_MARKER_HOOK_LIBRARY "uidriverhook.dll"
#define IDLE_MARKER_HOOK_PROC "IdleMarkerHookProc"
/* Like the marker, and before signalling the hook converts the dialog units in the shared block
   to pixels with MapDialogRect on the window the message was posted to: only the dialog's own
   process knows the font that its units are measured in. */
#define DIALOG_RECT_MESSAGE "uidriver.MapDialogRect"

typedef struct DialogRectBlock
{
    RECT rect;   /* dialog units in, pixels out */
    BOOL mapped; /* what MapDialogRect returned */
} DialogRectBlock;

/* The name of the event that the marker (posted by process `driverId`, number `number`) sets. */
static inline BOOL IdleMarkerEventName(char* name, size_t size, DWORD driverId, DWORD number)
{
    const int length =
        snprintf(name, size, "uidriver.idle.%lu.%lu", (unsigned long)driverId, (unsigned long)number);
    return length > 0 && (size_t)length < size;
}

/* The name of the shared block that a DIALOG_RECT_MESSAGE of `driverId`, `number` works on. */
static inline BOOL DialogRectBlockName(char* name, size_t size, DWORD driverId, DWORD number)
{
    const int length =
        snprintf(name, size, "uidriver.rect.%lu.%lu", (unsigned long)driverId, (unsigned long)number);
    return length > 0 && (size_t)length < size;
}

#endif
