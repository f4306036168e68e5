// Shell shortcuts of the installation.
#pragma once

#include <windows.h>

// Writes a shortcut to target at linkPath, with the target's folder as working
// directory; creates the folders that lead to linkPath first. An entry at linkPath, a link
// included, is replaced as a whole: what a link there leads to stays as it was.
HRESULT CreateShortcut(LPCSTR target, LPCSTR linkPath, LPCSTR description);
