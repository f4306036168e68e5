#include "Shortcut.h"

#include <cstring>

#include "ComReference.h"
#include "DirectoryChain.h"
#include "FileEntry.h"
#include "PathText.h"
#include "shell/ShellServices.h"

namespace
{
// The target's folder, its root kept, as the program's launch gives it. The whole target when
// no backslash stands after its first two characters.
void WorkingDirectoryOf(LPCSTR target, char (&directory)[MAX_PATH])
{
    const size_t length = strlen(target);
    memcpy(directory, target, length + 1);
    const size_t second = NextCharacter(target, 0);
    const size_t backslash = LastBackslash(target, second);
    if (backslash > second && backslash < length)
        directory[FolderTextLength(target, backslash)] = '\0';
}
}

HRESULT CreateShortcut(LPCSTR target, LPCSTR linkPath, LPCSTR description)
{
    if (strlen(target) >= MAX_PATH || strlen(linkPath) >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

    CreateDirectoryChain(linkPath);

    char workingDirectory[MAX_PATH];
    WorkingDirectoryOf(target, workingDirectory);

    CComReference<IShellLinkA> link;
    HRESULT result = CreateShellLink(link.Receive());
    if (FAILED(result))
        return result;

    // Declared after the link, so released before it.
    CComReference<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.ReceiveAsVoid());
    if (FAILED(result))
        return result;

    link->SetPath(target);
    link->SetWorkingDirectory(workingDirectory);
    link->SetDescription(description);

    WCHAR widePath[MAX_PATH];
    widePath[0] = L'\0';
    ::MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH);
    // Save writes through a link at the shortcut's name, so the name is freed first, whatever
    // lies there: under Wine a link to a file lists as that file.
    RemoveEntry(linkPath);
    return file->Save(widePath, TRUE);
}
