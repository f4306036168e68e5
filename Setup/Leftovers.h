// What a run ended midway left in the destination: the temporaries of the names it writes,
// and the intermediate files it deletes again.
#pragma once

#include <windows.h>

#include <cstddef>

// A file name whose leftovers a run removes: its temporaries, and the entry of the name
// itself when the name only ever holds an intermediate file.
struct LeftoverName
{
    LPCSTR name;
    bool intermediate;
};

// Removes what an interrupted run left of each name in the folder at folderLength of
// workingPath, name by name, after one look through the folder: the file entries whose
// names are exactly these leftovers, a temporary only while it carries the temporaries'
// mark (found holds one mask per name). Folders, and a user's files of such names, stay.
void RemoveLeftovers(char* workingPath, size_t folderLength, const LeftoverName* names, WORD* found,
                     size_t count);

template <size_t N>
void RemoveLeftovers(char* workingPath, size_t folderLength, const LeftoverName (&names)[N])
{
    WORD found[N];
    RemoveLeftovers(workingPath, folderLength, names, found, N);
}
