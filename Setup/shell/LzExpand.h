// The LZ expansion library, through handles that name files exactly: the library's
// own open-for-create falls back to a "mangled" name (the last character replaced by
// '_'), which is the compressed file being read, and its open-file record caps
// paths at 128 characters.
#pragma once

#include <windows.h>

// A handle that reads the file expanded, or a negative value when it cannot be opened.
INT OpenExpandingSource(LPCSTR path);
void CloseExpandingSource(INT source);
// Creates or truncates exactly this file; HFILE_ERROR when that fails.
HFILE CreateExpandedFile(LPCSTR path);
// FALSE when the last writes could not be completed.
BOOL CloseExpandedFile(HFILE file);
// The number of bytes written, or a negative LZERROR_ code.
LONG CopyExpanded(INT source, HFILE destination);
