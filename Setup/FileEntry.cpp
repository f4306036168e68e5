#include "FileEntry.h"

#include "LockRetry.h"
#include "TemporaryFile.h"

bool FileEntryAttributes(LPCSTR path, DWORD& attributes)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    attributes = entry.dwFileAttributes;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void RemoveEntry(LPCSTR path)
{
    DWORD attributes = 0;
    if (!FileEntryAttributes(path, attributes))
        return;
    CTemporaryFile scratch;
    if (scratch.Create(path) && scratch.Commit())
        DeleteFileRetryingLocks(path);
}
