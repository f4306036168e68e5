// The folders that lead to a path.
#pragma once

#include <windows.h>

// Creates every folder level of path, up to its last backslash, outermost first.
void CreateDirectoryChain(LPCSTR path);
