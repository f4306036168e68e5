// A moment's lock is not a failure. On Windows an anti-virus scanner opens every new file the
// moment it is closed, so moving it over its final name, or deleting it, can fail for a
// fraction of a second. These try again, a pause between tries, for up to about two seconds,
// and only while the failure is a sharing or lock violation or a denied access.
#pragma once

#include <windows.h>

// A read-only entry at the final name, or at path, refuses for good: it is not tried again.
BOOL MoveFileOverRetryingLocks(LPCSTR from, LPCSTR to);
BOOL DeleteFileRetryingLocks(LPCSTR path);
