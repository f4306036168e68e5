// Freeing a name in a folder without touching what a link there leads to.
#pragma once

#include <windows.h>

// The non-folder entry at path, as its folder lists it; FALSE when there is none. A link counts
// even when it leads nowhere.
bool FindFileEntry(LPCSTR path, WIN32_FIND_DATAA& entry);

// Removes the file entry at path itself. Deleting a name that is a link follows the link
// under Wine, so a new empty file is first moved over the name and then deleted; both try
// again while a file is locked for a moment. A folder, or an entry that cannot be replaced,
// stays.
void RemoveEntry(LPCSTR path);
