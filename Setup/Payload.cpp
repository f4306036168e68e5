#include "Payload.h"

#include "FileEntry.h"
#include "Package.h"
#include "ProductNames.h"
#include "TemporaryFile.h"
#include "resource.h"
#include "shell/SzddExpansion.h"

const Payload kProgramPayload = { IDR_PROGRAM, "Orrinvale.ex_", PROGRAM_FILE_NAME };
const Payload kGuidePayload = { IDR_GUIDE, "Guide.pd_", GUIDE_FILE_NAME };

namespace
{
const char kPayloadType[] = PAYLOAD_RESOURCE_TYPE;
// Expands the compressed file into a new temporary of installedPath, then moves that
// over it; TRUE when the whole length its header records reached the installed name.
BOOL ExpandIntoSibling(LPCSTR compressedPath, LPCSTR installedPath)
{
    CTemporaryFile expanded;
    return expanded.Create(installedPath) && ExpandCompressedFile(compressedPath, expanded.Handle()) &&
           expanded.Commit();
}
}

BOOL WriteResourceFile(LPCSTR path, WORD id, LPCSTR type)
{
    const PackageResource resource = LoadPackageResource(id, type);
    if (resource.bytes == nullptr)
        return FALSE;

    CTemporaryFile file;
    if (!file.Create(path))
        return FALSE;
    // One write straight from the module's memory; a short write (a full disk) fails.
    DWORD written = 0;
    if (resource.size != 0 &&
        (!::WriteFile(file.Handle(), resource.bytes, resource.size, &written, nullptr) ||
         written != resource.size))
        return FALSE;
    return file.Commit();
}

BOOL ExtractPayload(CWorkingPath& workingPath, const Payload& payload)
{
    CWorkingPath installed = workingPath;
    if (!workingPath.PlaceName(payload.compressedName) || !installed.PlaceName(payload.installedName))
        return FALSE;
    if (!WriteResourceFile(workingPath.Text(), payload.resourceId, kPayloadType))
        return FALSE;

    if (ExpandIntoSibling(workingPath.Text(), installed.Text()))
    {
        workingPath = installed;
        return TRUE;
    }
    RemoveEntry(workingPath.Text());
    return FALSE;
}

void RemoveCompressedCopy(CWorkingPath& workingPath, const Payload& payload)
{
    if (workingPath.PlaceName(payload.compressedName))
        RemoveEntry(workingPath.Text());
}
