#include "Leftovers.h"

#include <cstring>

#include "FileEntry.h"
#include "PathText.h"
#include "TemporaryFile.h"

namespace
{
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

// Windows refuses to replace a read-only file, so a temporary still there with its mark
// after the removal has the mark cleared and is removed again. Not before: under Wine the
// entry may be a link, which clearing would follow, and there the replacement needs no
// clearing. One that still stays keeps its mark.
void RemoveLeftoverTemporary(LPCSTR path)
{
    RemoveEntry(path);
    DWORD attributes = 0;
    if (!FileEntryAttributes(path, attributes) || !CarriesTemporaryMark(attributes) ||
        !SetTemporaryMark(path, false))
        return;
    RemoveEntry(path);
    if (FileEntryAttributes(path, attributes))
        SetTemporaryMark(path, true);
}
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
            // A file of a temporary's name without the mark is a user's.
            const int index = LeftoverIndex(names[i], entry.cFileName);
            if (index == kTemporariesPerName || (index >= 0 && CarriesTemporaryMark(entry.dwFileAttributes)))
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
                RemoveLeftoverTemporary(temporaryPath);
        }
        if ((found[i] & 1u << kTemporariesPerName) != 0)
            RemoveEntry(workingPath);
    }
}
