// The Windows shell and COM services the installer relies on. Each is one call of
// the platform's; the test build links stand-ins of its own in their place.
#pragma once

#include <windows.h>
#include <shlobj.h>

HRESULT InitializeCom();
HRESULT GetShellFolderPath(int csidl, DWORD flags, LPSTR path);
PIDLIST_ABSOLUTE BrowseForFolder(LPBROWSEINFOA picker);
BOOL GetPathFromItemList(PCIDLIST_ABSOLUTE list, LPSTR path);
HRESULT GetShellAllocator(IMalloc** allocator);
// Opens a document, or starts a program, as the shell's "open" verb does.
void OpenWithShell(LPCSTR file, LPCSTR directory);
HRESULT CreateShellLink(IShellLinkA** link);
void CreateFolder(LPCSTR path);
// Creates a new file, open for writing and shared with nobody; fails on any entry of the name.
HANDLE CreateNewFile(LPCSTR path, DWORD attributes);
// Sets the last-write time of an open file.
BOOL SetWriteTime(HANDLE file, const FILETIME& time);
BOOL SetAttributes(LPCSTR path, DWORD attributes);
// Moves a file over another name in one step, replacing the entry there.
BOOL MoveFileOver(LPCSTR from, LPCSTR to);
BOOL DeleteFileAt(LPCSTR path);
