#include "Package.h"

#include <afxwin.h>

PackageResource LoadPackageResource(WORD id, LPCSTR type)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == nullptr)
        return PackageResource{ nullptr, 0 };
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    return PackageResource{ bytes, bytes ? ::SizeofResource(module, found) : 0 };
}
