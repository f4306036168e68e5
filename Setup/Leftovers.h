// What a run ended midway left in a folder it writes: the temporaries of the names it writes
// there, the intermediate files it deletes again, and the empty files that free a name.
#pragma once

#include <windows.h>

#include <cstddef>

// A file name whose leftovers a run removes: its temporaries, and the entry of the name itself
// when the name only ever holds an intermediate file, or when it carries the temporaries' mark
// at a name that is freed by moving a marked empty file over it (a shortcut's).
struct LeftoverName
{
    LPCSTR name;
    bool intermediate;
    bool markedToo = false;
};

// Removes what an interrupted run left of each name in folder (a text ending with a backslash),
// name by name, after one look through the folder: the file entries whose names are exactly
// these leftovers, a temporary only while it carries the temporaries' mark (found holds one mask
// per name). Folders, and a user's files of such names, stay.
void RemoveLeftovers(LPCSTR folder, const LeftoverName* names, WORD* found, size_t count);

template <size_t N>
void RemoveLeftovers(LPCSTR folder, const LeftoverName (&names)[N])
{
    WORD found[N];
    RemoveLeftovers(folder, names, found, N);
}
