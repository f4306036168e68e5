// Shell shortcuts of the installation.
#pragma once

#include <windows.h>

// Writes a shortcut to target at linkPath, with the target's folder as working
// directory; creates the folders that lead to linkPath first.
HRESULT CreateShortcut(LPCSTR target, LPCSTR linkPath, LPCSTR description);
