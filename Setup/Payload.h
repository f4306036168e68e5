// The compressed payloads: written under their compressed name, expanded beside it
// under the installed name, the compressed copy deleted once the shortcuts are made.
#pragma once

#include <windows.h>

#include <cstddef>

struct Payload
{
    WORD resourceId;
    const char* compressedName;  // the installed name with its last character as '_'
    char lastLetter;             // puts the installed name back
};

extern const Payload kProgramPayload;
extern const Payload kGuidePayload;

// Writes the resource's bytes as the whole file; TRUE only when all of them reached it.
BOOL WriteResourceFile(LPCSTR path, WORD id, LPCSTR type);

// Places the compressed file at folderLength of workingPath and expands it. TRUE when
// the installed file holds the whole expanded content; workingPath then names it.
// FALSE otherwise; workingPath then names the compressed file, which is not left behind.
BOOL ExtractPayload(char* workingPath, size_t folderLength, WORD id, LPCSTR compressedName, char lastLetter);

// Deletes the compressed copy next to the file that ExtractPayload left named.
void RemoveCompressedCopy(char* workingPath);
