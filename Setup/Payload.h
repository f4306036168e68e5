// The compressed payloads: written under their compressed name, expanded beside it
// under the installed name, the compressed copy deleted once the shortcuts are made.
// Every file reaches its name whole (see TemporaryFile.h).
#pragma once

#include <windows.h>

#include <cstddef>

struct Payload
{
    WORD resourceId;
    const char* compressedName;  // the installed name with its last character as '_'
    const char* installedName;
};

extern const Payload kProgramPayload;
extern const Payload kGuidePayload;

// Writes the resource's bytes as the whole file. TRUE only when all of them reached it;
// otherwise whatever was at path before is left as it was.
BOOL WriteResourceFile(LPCSTR path, WORD id, LPCSTR type);

// Places the compressed file at folderLength of workingPath and expands it. TRUE when
// the installed file holds the whole expanded content; workingPath then names it.
// FALSE otherwise; workingPath then names the compressed file, which is not left behind,
// and the installed name holds what it held before.
BOOL ExtractPayload(char* workingPath, size_t folderLength, const Payload& payload);

// Deletes the compressed copy, placing its name at folderLength of workingPath.
void RemoveCompressedCopy(char* workingPath, size_t folderLength, const Payload& payload);
