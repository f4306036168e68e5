#include "TemporaryFile.h"

#include <cstring>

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

BOOL TemporaryName(LPCSTR finalPath, int number, char (&temporaryPath)[MAX_PATH])
{
    const size_t length = strlen(finalPath);
    if (length < 3 || length >= MAX_PATH || number < 0 || number >= kTemporariesPerName)
        return FALSE;
    memcpy(temporaryPath, finalPath, length + 1);
    char* tail = temporaryPath + length - 3;
    if (tail[0] != '~')
        tail[1] = finalPath[length - 1];
    tail[0] = '~';
    tail[2] = static_cast<char>('0' + number);
    return TRUE;
}

HANDLE CreateNewFile(LPCSTR path)
{
    // CREATE_NEW fails on any entry of that name, a link leading nowhere included.
    return ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateTemporaryFor(LPCSTR finalPath, char (&temporaryPath)[MAX_PATH], HANDLE (*createNew)(LPCSTR))
{
    for (int number = 0; number < kTemporariesPerName; ++number)
    {
        if (!TemporaryName(finalPath, number, temporaryPath))
            break;
        HANDLE file = createNew(temporaryPath);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    temporaryPath[0] = '\0';
    return INVALID_HANDLE_VALUE;
}

BOOL MoveOverFinalName(LPCSTR temporaryPath, LPCSTR finalPath)
{
    if (::MoveFileExA(temporaryPath, finalPath, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    // The temporary is this run's own new file: deleting it follows nothing.
    ::DeleteFileA(temporaryPath);
    return FALSE;
}

void RemoveEntry(LPCSTR path)
{
    if (!FileEntryExists(path))
        return;
    char scratch[MAX_PATH];
    HANDLE file = CreateTemporaryFor(path, scratch);
    if (file == INVALID_HANDLE_VALUE)
        return;
    ::CloseHandle(file);
    if (MoveOverFinalName(scratch, path))
        ::DeleteFileA(path);
}

void RemoveTemporariesOf(LPCSTR finalPath)
{
    char temporaryPath[MAX_PATH];
    for (int number = 0; number < kTemporariesPerName; ++number)
    {
        if (TemporaryName(finalPath, number, temporaryPath))
            RemoveEntry(temporaryPath);
    }
}
