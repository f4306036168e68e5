// The start-up check of the installer's own file: the header's CheckSum (the file's 16-bit
// words summed, the field itself counted as zero, plus the length) and the seal that the
// build wrote into the file (its length and CRC-32) must both agree with the file's bytes.
// Both sums come from one read of the file, in pieces.
#pragma once

#include <windows.h>

// TRUE when the file can be read whole, its CheckSum holds and the seal at file offset
// `sealOffset` agrees with it, as an unsigned file or as one signed after sealing; FALSE for
// a file that cannot be read, is no PE32 executable or does not agree.
BOOL FileIsIntact(LPCWSTR path, DWORD sealOffset);

// The same for the executable of the running process, whatever its path's characters and
// length; its seal is the one linked into this code.
BOOL OwnFileIsIntact();
