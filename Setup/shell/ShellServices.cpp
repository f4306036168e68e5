#include "ShellServices.h"

#include <shellapi.h>

HRESULT InitializeCom()
{
    return ::CoInitialize(nullptr);
}

HRESULT GetShellFolderPath(int csidl, DWORD flags, LPSTR path)
{
    return ::SHGetFolderPathA(nullptr, csidl, nullptr, flags, path);
}

PIDLIST_ABSOLUTE BrowseForFolder(LPBROWSEINFOA picker)
{
    return ::SHBrowseForFolderA(picker);
}

BOOL GetPathFromItemList(PCIDLIST_ABSOLUTE list, LPSTR path)
{
    return ::SHGetPathFromIDListA(list, path);
}

HRESULT GetShellAllocator(IMalloc** allocator)
{
    return ::SHGetMalloc(allocator);
}

void OpenWithShell(LPCSTR file, LPCSTR directory)
{
    ::ShellExecuteA(nullptr, "open", file, nullptr, directory, SW_SHOW);
}

HRESULT CreateShellLink(IShellLinkA** link)
{
    return ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link));
}

void CreateFolder(LPCSTR path)
{
    ::CreateDirectoryA(path, nullptr);
}

HANDLE CreateNewFile(LPCSTR path, DWORD attributes)
{
    return ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
}

BOOL SetWriteTime(HANDLE file, const FILETIME& time)
{
    return ::SetFileTime(file, nullptr, nullptr, &time);
}

BOOL SetAttributes(LPCSTR path, DWORD attributes)
{
    return ::SetFileAttributesA(path, attributes);
}

BOOL MoveFileOver(LPCSTR from, LPCSTR to)
{
    return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
}

BOOL DeleteFileAt(LPCSTR path)
{
    return ::DeleteFileA(path);
}
