#include "FileEntry.h"

#include "LockRetry.h"
#include "TemporaryFile.h"

bool FindFileEntry(LPCSTR path, WIN32_FIND_DATAA& entry)
{
    HANDLE search = ::FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void RemoveEntry(LPCSTR path)
{
    WIN32_FIND_DATAA entry;
    if (!FindFileEntry(path, entry))
        return;
    CTemporaryFile scratch;
    if (scratch.Create(path) && scratch.CommitMarked())
        DeleteFileRetryingLocks(path);
}
