// The expansion of files in the SZDD format, through the codec the packer uses.
#pragma once

#include <windows.h>

// Opens the compressed file, checks its header and writes its expanded content into the
// open destination. TRUE only when the whole length its header records was written; FALSE
// when the file cannot be opened, holds no SZDD header, its body does not expand to that
// length, or the destination took less.
BOOL ExpandCompressedFile(LPCSTR compressedPath, HANDLE destination);
