// The compressed payloads: written under their compressed name, expanded beside it
// under the installed name, the compressed copy deleted once the shortcuts are made.
// Every file reaches its name whole (see TemporaryFile.h).
#pragma once

#include <windows.h>

#include "WorkingPath.h"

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

// Places the compressed file after the working path's folder and expands it. TRUE when the
// installed file holds the whole expanded content; the working path then names it. FALSE
// otherwise; the working path then names the compressed file, which is not left behind, and the
// installed name holds what it held before.
BOOL ExtractPayload(CWorkingPath& workingPath, const Payload& payload);

// Deletes the compressed copy, placing its name after the working path's folder.
void RemoveCompressedCopy(CWorkingPath& workingPath, const Payload& payload);
