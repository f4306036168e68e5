/* What the driver and its hook library share about the idle marker message. */
#ifndef UIDRIVER_IDLE_MARKER_H
#define UIDRIVER_IDLE_MARKER_H

#include <windows.h>

#include <stdio.h>

#define IDLE_MARKER_MESSAGE "uidriver.IdleMarker"
#define IDLE_MARKER_HOOK_LIBRARY "uidriverhook.dll"
#define IDLE_MARKER_HOOK_PROC "IdleMarkerHookProc"

/* The name of the event that the marker (posted by process `driverId`, number `number`) sets. */
static inline BOOL IdleMarkerEventName(char* name, size_t size, DWORD driverId, DWORD number) {
  const int length = snprintf(name, size, "uidriver.idle.%lu.%lu", (unsigned long)driverId,
                              (unsigned long)number);
  return length > 0 && (size_t)length < size;
}

#endif
