// Files in the SZDD format read expanded, through the codec the packer uses: the source is
// opened only when its header is one, and the destination is exactly the file named.
#pragma once

#include <windows.h>

// An open compressed file, read past its header, and the length the header records.
struct ExpandingSource
{
    HANDLE file;
    DWORD expandedLength;
};

// file is INVALID_HANDLE_VALUE when the path cannot be opened or holds no SZDD header.
ExpandingSource OpenExpandingSource(LPCSTR path);
void CloseExpandingSource(ExpandingSource source);
// Creates exactly this file, new: INVALID_HANDLE_VALUE when any entry has its name, so
// nothing already there (a file, or a link leading elsewhere) is ever written through.
HANDLE CreateExpandedFile(LPCSTR path);
// FALSE when the file could not be closed.
BOOL CloseExpandedFile(HANDLE file);
// The number of bytes written, which is the header's length; -1 when the source could not
// be read, its body does not expand to that length, or the destination took less.
LONG CopyExpanded(ExpandingSource source, HANDLE destination);
