// Files that take their final name only once complete: each is written under a
// temporary name beside the final one, created new, and then moved over it in one step.
// An entry already at a final name (a file, a folder, a link) is never opened for
// writing: it is replaced as a whole or left as it was.
#pragma once

#include <windows.h>

#include <cstddef>

// The temporaries of a name: its last three characters replaced by '~', the name's
// last character and one digit ("Orrinvale.exe" gives "Orrinvale.~e0" to
// "Orrinvale.~e9"), as long as the name itself; a temporary's own are its siblings.
const int kTemporariesPerName = 10;
BOOL TemporaryName(LPCSTR finalPath, int number, char (&temporaryPath)[MAX_PATH]);

// Creates exactly this file, new and open for writing; fails on any entry of that name.
HANDLE CreateNewFile(LPCSTR path);

// A new temporary of finalPath open for writing, its name in temporaryPath;
// INVALID_HANDLE_VALUE when none of them could be created.
HANDLE CreateTemporaryFor(LPCSTR finalPath, char (&temporaryPath)[MAX_PATH]);

// Moves the complete temporary over the final name in one step, replacing the entry
// there (never what a link there leads to); the temporary is removed when that fails.
BOOL MoveOverFinalName(LPCSTR temporaryPath, LPCSTR finalPath);

// Removes the file entry at path itself. Deleting a name that is a link follows the link
// under Wine, so a new empty file is first moved over the name and then deleted. A
// folder, or an entry that cannot be replaced, stays.
void RemoveEntry(LPCSTR path);

// A file name whose leftovers a run removes: its temporaries, and the entry of the name
// itself when the name only ever holds an intermediate file.
struct LeftoverName
{
    LPCSTR name;
    bool intermediate;
};

// Removes what an interrupted run left of each name in the folder at folderLength of
// workingPath, name by name, after one look through the folder: the file entries whose
// names are exactly these leftovers (found holds one mask per name). Folders stay.
void RemoveLeftovers(char* workingPath, size_t folderLength, const LeftoverName* names, WORD* found,
                     size_t count);

template <size_t N>
void RemoveLeftovers(char* workingPath, size_t folderLength, const LeftoverName (&names)[N])
{
    WORD found[N];
    RemoveLeftovers(workingPath, folderLength, names, found, N);
}
