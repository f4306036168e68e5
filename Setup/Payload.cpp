#include "Payload.h"

#include "Package.h"
#include "PathText.h"
#include "TemporaryFile.h"
#include "resource.h"
#include "shell/SzddExpansion.h"

const Payload kProgramPayload = { IDR_PROGRAM, "Orrinvale.ex_", "Orrinvale.exe" };
const Payload kGuidePayload = { IDR_GUIDE, "Guide.pd_", "Guide.pdf" };

namespace
{
const char kPayloadType[] = "ORRINVALE";
// Expands the compressed file into a new temporary of installedPath, then moves that
// over it; TRUE when the whole length its header records reached the installed name.
BOOL ExpandIntoSibling(LPCSTR compressedPath, LPCSTR installedPath)
{
    char temporaryPath[MAX_PATH];
    const HANDLE destination = CreateTemporaryFor(installedPath, temporaryPath);
    if (destination == INVALID_HANDLE_VALUE)
        return FALSE;
    const BOOL expanded = ExpandCompressedFile(compressedPath, destination);
    const BOOL closed = ::CloseHandle(destination);
    if (!expanded || !closed)
    {
        ::DeleteFileA(temporaryPath);
        return FALSE;
    }
    return MoveOverFinalName(temporaryPath, installedPath);
}
}

BOOL WriteResourceFile(LPCSTR path, WORD id, LPCSTR type)
{
    const PackageResource resource = LoadPackageResource(id, type);
    if (resource.bytes == nullptr)
        return FALSE;

    char temporaryPath[MAX_PATH];
    HANDLE file = CreateTemporaryFor(path, temporaryPath);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    // One write straight from the module's memory; a short write (a full disk) fails.
    DWORD written = 0;
    const bool complete =
        resource.size == 0 ||
        (::WriteFile(file, resource.bytes, resource.size, &written, nullptr) && written == resource.size);
    const bool closed = ::CloseHandle(file) != FALSE;
    if (!complete || !closed)
    {
        ::DeleteFileA(temporaryPath);
        return FALSE;
    }
    return MoveOverFinalName(temporaryPath, path);
}

BOOL ExtractPayload(char* workingPath, size_t folderLength, const Payload& payload)
{
    char installedPath[MAX_PATH];
    if (!PlaceText(workingPath, MAX_PATH, folderLength, payload.compressedName) ||
        !PlaceText(installedPath, MAX_PATH, 0, workingPath) ||
        !PlaceText(installedPath, MAX_PATH, folderLength, payload.installedName))
        return FALSE;
    if (!WriteResourceFile(workingPath, payload.resourceId, kPayloadType))
        return FALSE;

    if (ExpandIntoSibling(workingPath, installedPath))
        return PlaceText(workingPath, MAX_PATH, folderLength, payload.installedName);

    RemoveEntry(workingPath);
    return FALSE;
}

void RemoveCompressedCopy(char* workingPath, size_t folderLength, const Payload& payload)
{
    if (PlaceText(workingPath, MAX_PATH, folderLength, payload.compressedName))
        RemoveEntry(workingPath);
}
