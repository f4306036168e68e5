#include "LockRetry.h"

#include "shell/ShellServices.h"

namespace
{
const DWORD kLockRetryMs = 2000;
const DWORD kLockPauseMs = 50;

bool IsLock(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool IsReadOnly(LPCSTR path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Calls attempt until it succeeds, fails with no lock, or the time is up; the last error is
// the last try's. Access to a read-only entry at name is denied for good, not for a moment.
template <class Attempt>
BOOL RetryingLocks(Attempt attempt, LPCSTR name)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        if (attempt())
            return TRUE;
        const DWORD error = ::GetLastError();
        if (!IsLock(error) || (error == ERROR_ACCESS_DENIED && IsReadOnly(name)) ||
            ::GetTickCount() - start >= kLockRetryMs)
        {
            ::SetLastError(error);
            return FALSE;
        }
        ::Sleep(kLockPauseMs);
    }
}
}

BOOL MoveFileOverRetryingLocks(LPCSTR from, LPCSTR to)
{
    return RetryingLocks([&] { return MoveFileOver(from, to); }, to);
}

BOOL DeleteFileRetryingLocks(LPCSTR path)
{
    return RetryingLocks([&] { return DeleteFileAt(path); }, path);
}
