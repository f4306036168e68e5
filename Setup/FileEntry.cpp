#include "FileEntry.h"

#include "TemporaryFile.h"

namespace
{
// Whether a non-folder entry lies at path; a link counts even when it leads nowhere.
bool FileEntryExists(LPCSTR path)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
}

void RemoveEntry(LPCSTR path)
{
    if (!FileEntryExists(path))
        return;
    CTemporaryFile scratch;
    if (scratch.Create(path) && scratch.Commit())
        ::DeleteFileA(path);
}
