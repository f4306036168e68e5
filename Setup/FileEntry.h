// Freeing a name in a folder without touching what a link there leads to.
#pragma once

#include <windows.h>

// Removes the file entry at path itself. Deleting a name that is a link follows the link
// under Wine, so a new empty file is first moved over the name and then deleted. A
// folder, or an entry that cannot be replaced, stays.
void RemoveEntry(LPCSTR path);
