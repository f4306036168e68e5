#include "TemporaryFile.h"

#include <cstring>

#include "PathText.h"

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

// Which leftover of the name an entry of the folder is: the number of its temporary,
// kTemporariesPerName for the name itself when that is an intermediate, -1 for neither.
// File names compare as the file system compares them, without regard to case.
int LeftoverIndex(const LeftoverName& leftover, LPCSTR entryName)
{
    if (leftover.intermediate && _stricmp(entryName, leftover.name) == 0)
        return kTemporariesPerName;
    const size_t length = strlen(entryName);
    char temporaryName[MAX_PATH];
    if (length == 0 || length != strlen(leftover.name) ||
        !TemporaryName(leftover.name, entryName[length - 1] - '0', temporaryName))
        return -1;
    return _stricmp(entryName, temporaryName) == 0 ? entryName[length - 1] - '0' : -1;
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

HANDLE CreateTemporaryFor(LPCSTR finalPath, char (&temporaryPath)[MAX_PATH])
{
    for (int number = 0; number < kTemporariesPerName; ++number)
    {
        if (!TemporaryName(finalPath, number, temporaryPath))
            break;
        HANDLE file = CreateNewFile(temporaryPath);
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

void RemoveLeftovers(char* workingPath, size_t folderLength, const LeftoverName* names, WORD* found,
                     size_t count)
{
    for (size_t i = 0; i < count; ++i)
        found[i] = 0;
    if (!PlaceText(workingPath, MAX_PATH, folderLength, "*"))
        return;
    // The names are gathered first, so that no removal changes the folder being read.
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA(workingPath, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        for (size_t i = 0; i < count; ++i)
        {
            const int index = LeftoverIndex(names[i], entry.cFileName);
            if (index >= 0)
                found[i] = static_cast<WORD>(found[i] | 1u << index);
        }
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);

    char temporaryPath[MAX_PATH];
    for (size_t i = 0; i < count; ++i)
    {
        if (found[i] == 0 || !PlaceText(workingPath, MAX_PATH, folderLength, names[i].name))
            continue;
        for (int number = 0; number < kTemporariesPerName; ++number)
        {
            if ((found[i] & 1u << number) != 0 && TemporaryName(workingPath, number, temporaryPath))
                RemoveEntry(temporaryPath);
        }
        if ((found[i] & 1u << kTemporariesPerName) != 0)
            RemoveEntry(workingPath);
    }
}
