#include "Leftovers.h"

#include <cstring>

#include "FileEntry.h"
#include "LockRetry.h"
#include "PathText.h"
#include "TemporaryFile.h"

namespace
{
// The bit of a name's mask for the entry of the name itself.
const int kTheName = kTemporariesPerName;

// Which of the name's entries an entry of the folder is: the number of its temporary,
// kTheName for the name itself, -1 for neither. File names compare as the file system
// compares them, without regard to case.
int LeftoverIndex(const LeftoverName& leftover, LPCSTR entryName)
{
    if (_stricmp(entryName, leftover.name) == 0)
        return kTheName;
    const size_t length = strlen(entryName);
    char temporaryName[MAX_PATH];
    if (length == 0 || length != strlen(leftover.name) ||
        !TemporaryName(leftover.name, entryName[length - 1] - '0', temporaryName))
        return -1;
    return _stricmp(entryName, temporaryName) == 0 ? entryName[length - 1] - '0' : -1;
}

bool IsLeftover(const LeftoverName& leftover, int index, const WIN32_FIND_DATAA& entry)
{
    if (index == kTheName)
        return leftover.intermediate || (leftover.markedToo && CarriesTemporaryMark(entry));
    // A file of a temporary's name without the mark is a user's.
    return index >= 0 && CarriesTemporaryMark(entry);
}

bool StillMarked(LPCSTR path)
{
    WIN32_FIND_DATAA entry;
    return FindFileEntry(path, entry) && CarriesTemporaryMark(entry);
}

// Windows refuses to replace a read-only file, so a temporary still there with its read-only
// mark after the removal trades it for the time mark and is removed again. Not before: under
// Wine the entry may be a link, which setting its marks would follow, and there the replacement
// needs no clearing.
void RemoveLeftoverTemporary(LPCSTR path)
{
    RemoveEntry(path);
    WIN32_FIND_DATAA entry;
    if (FindFileEntry(path, entry) && (entry.dwFileAttributes & kTemporaryMark) != 0 &&
        CarriesTemporaryMark(entry) && TradeMarksAt(path))
        RemoveEntry(path);
}

// Removes the temporaries of the name at namePath that the mask gives. Freeing one takes a free
// sibling for the empty file moved over it; when every sibling is taken, another of the run's
// own is moved over it first, which frees that one's name.
void RemoveLeftoverTemporaries(LPCSTR namePath, WORD mask)
{
    char temporaryPath[MAX_PATH];
    char otherPath[MAX_PATH];
    for (int number = 0; number < kTemporariesPerName; ++number)
    {
        if ((mask & 1u << number) == 0 || !TemporaryName(namePath, number, temporaryPath))
            continue;
        RemoveLeftoverTemporary(temporaryPath);
        for (int other = number + 1; other < kTemporariesPerName && StillMarked(temporaryPath); ++other)
        {
            if ((mask & 1u << other) != 0 && TemporaryName(namePath, other, otherPath) &&
                StillMarked(otherPath) && MoveFileOverRetryingLocks(otherPath, temporaryPath))
            {
                mask = static_cast<WORD>(mask & ~(1u << other));
                RemoveLeftoverTemporary(temporaryPath);
            }
        }
    }
}
}

void RemoveLeftovers(LPCSTR folder, const LeftoverName* names, WORD* found, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        found[i] = 0;
    char path[MAX_PATH];
    const size_t folderLength = strlen(folder);
    if (!PlaceText(path, 0, folder) || !PlaceText(path, folderLength, "*"))
        return;
    // The names are gathered first, so that no removal changes the folder being read.
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        for (size_t i = 0; i < count; ++i)
        {
            const int index = LeftoverIndex(names[i], entry.cFileName);
            if (IsLeftover(names[i], index, entry))
                found[i] = static_cast<WORD>(found[i] | 1u << index);
        }
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);

    for (size_t i = 0; i < count; ++i)
    {
        if (found[i] == 0 || !PlaceText(path, folderLength, names[i].name))
            continue;
        RemoveLeftoverTemporaries(path, found[i]);
        if ((found[i] & 1u << kTheName) != 0)
            RemoveEntry(path);
    }
}
