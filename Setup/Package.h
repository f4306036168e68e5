// The resources the executable carries: read in place, never copied or freed.
#pragma once

#include <windows.h>

struct PackageResource
{
    const BYTE* bytes;  // in the loaded image; null when the resource is missing
    DWORD size;
};

PackageResource LoadPackageResource(WORD id, LPCSTR type);
