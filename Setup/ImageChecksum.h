// The checksum of a Windows executable file, as its header's CheckSum field records it:
// the file's 16-bit words summed with their carries folded back in, the field itself
// counted as zero, plus the file's length.
#pragma once

#include <windows.h>

// TRUE when the file can be read whole and its header's CheckSum equals the sum of its
// bytes; FALSE for a file that cannot be read, is no executable or does not agree.
BOOL FileChecksumMatches(LPCSTR path);

// The same for the executable of the running process.
BOOL OwnFileChecksumMatches();
