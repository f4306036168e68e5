#include "Payload.h"

#include <cstdio>
#include <cstring>

#include "Package.h"
#include "PathText.h"
#include "resource.h"
#include "shell/LzExpand.h"

const Payload kProgramPayload = { IDR_PROGRAM, "Orrinvale.ex_", 'e' };
const Payload kGuidePayload = { IDR_GUIDE, "Guide.pd_", 'f' };

namespace
{
const char kPayloadType[] = "ORRINVALE";
const DWORD kHeaderSize = 14;
const DWORD kLengthOffset = 10;

// The expanded length recorded in the payload's header; -1 for no valid header.
LONG ExpandedLength(WORD id)
{
    const PackageResource payload = LoadPackageResource(id, kPayloadType);
    if (payload.bytes == nullptr || payload.size < kHeaderSize)
        return -1;
    DWORD length;
    memcpy(&length, payload.bytes + kLengthOffset, sizeof length);
    return length > 0x7FFFFFFFu ? -1 : static_cast<LONG>(length);
}

// Expands the compressed file named by path into the installed file, which path names
// afterwards; TRUE when the installed file got exactly the recorded length.
BOOL ExpandInPlace(char* path, char lastLetter, LONG expectedLength)
{
    const INT source = OpenExpandingSource(path);
    path[strlen(path) - 1] = lastLetter;
    if (source < 0)
        return FALSE;

    const HFILE destination = CreateExpandedFile(path);
    if (destination == HFILE_ERROR)
    {
        CloseExpandingSource(source);
        return FALSE;
    }
    const LONG written = CopyExpanded(source, destination);
    CloseExpandingSource(source);
    const BOOL closed = CloseExpandedFile(destination);
    return closed && expectedLength >= 0 && written == expectedLength;
}
}

BOOL WriteResourceFile(LPCSTR path, WORD id, LPCSTR type)
{
    const PackageResource resource = LoadPackageResource(id, type);
    if (resource.bytes == nullptr)
        return FALSE;

    FILE* stream = fopen(path, "wb");
    if (stream == nullptr)
        return FALSE;
    // One write straight from the module's memory; a short write (a full disk) fails.
    const bool written = resource.size == 0 || fwrite(resource.bytes, resource.size, 1, stream) == 1;
    // A write that fit the stream's buffer fails only when flushed, and the runtime's
    // fclose does not report a failed flush.
    const bool flushed = fflush(stream) == 0;
    const bool closed = fclose(stream) == 0;
    return written && flushed && closed;
}

BOOL ExtractPayload(char* workingPath, size_t folderLength, WORD id, LPCSTR compressedName, char lastLetter)
{
    if (!PlaceText(workingPath, MAX_PATH, folderLength, compressedName))
        return FALSE;
    if (!WriteResourceFile(workingPath, id, kPayloadType))
    {
        // A short write (a full disk) leaves a partial compressed file.
        ::DeleteFileA(workingPath);
        return FALSE;
    }

    if (ExpandInPlace(workingPath, lastLetter, ExpandedLength(id)))
        return TRUE;

    RemoveCompressedCopy(workingPath);
    return FALSE;
}

void RemoveCompressedCopy(char* workingPath)
{
    workingPath[strlen(workingPath) - 1] = '_';
    ::DeleteFileA(workingPath);
}
