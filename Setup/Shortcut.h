// Folders and shell shortcuts of the installation.
#pragma once

#include <windows.h>

// Creates every folder level of path, up to its last backslash, outermost first.
void CreateDirectoryChain(LPCSTR path);

// Writes a shortcut to target at linkPath, with the target's folder as working
// directory; creates the folders that lead to linkPath first.
HRESULT CreateShortcut(LPCSTR target, LPCSTR linkPath, LPCSTR description);
