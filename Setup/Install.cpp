// The installation run: folders, payloads, readme, shortcuts, the result, and the end
// of the wizard.
#include <cstring>

#include "DirectoryChain.h"
#include "Leftovers.h"
#include "PathText.h"
#include "Payload.h"
#include "ProductNames.h"
#include "SetupDlg.h"
#include "Shortcut.h"
#include "resource.h"
#include "shell/ShellServices.h"

namespace
{
const char kReadmeFile[] = README_FILE_NAME;
const char kDesktopLinkName[] = "\\" PRODUCT_DISPLAY_NAME ".lnk";
const char kGroupFolder[] = "\\" PRODUCT_DISPLAY_NAME "\\";
const char kProgramLink[] = PRODUCT_DISPLAY_NAME ".lnk";
const char kGuideLink[] = PRODUCT_DISPLAY_NAME " Guide.lnk";
const char kReadmeLink[] = "Readme.lnk";

// The all-users folder, else the user's own; empty when neither exists or when the
// folder leaves no room for `room` more characters (its shortcuts are then left out).
void FindShellFolder(int commonCsidl, int ownCsidl, char (&folder)[MAX_PATH], size_t room)
{
    folder[0] = '\0';
    if (GetShellFolderPath(commonCsidl, SHGFP_TYPE_DEFAULT, folder) != S_OK || folder[0] == '\0')
    {
        folder[0] = '\0';
        GetShellFolderPath(ownCsidl, SHGFP_TYPE_DEFAULT, folder);
    }
    if (strlen(folder) + room >= MAX_PATH)
        folder[0] = '\0';
}

// The folder text without its trailing backslash, but for a root ("C:\", or "\" alone, the
// current drive's): the drive alone names the installer's current folder on it, which may lie
// anywhere below the root, and an empty text names the installer's current folder itself.
void StartFolderOf(const char* path, size_t folderLength, char (&folder)[MAX_PATH])
{
    const bool root = folderLength == 1 || (folderLength == 3 && BeginsWithDriveRoot(path));
    const size_t length = folderLength > 0 && !root ? folderLength - 1 : folderLength;
    memcpy(folder, path, length);
    folder[length] = '\0';
}

// A shortcut's target, and so its working directory, in full: a destination typed relative to
// the installer's current folder or drive ("Orrinvale", "C:Orrinvale", "\Orrinvale", ".") names
// a place that the opener of the shortcut, elsewhere, would take for another.
void ShortcutTargetOf(const char* path, char (&target)[MAX_PATH])
{
    const bool full = BeginsWithDriveRoot(path) || (path[0] == '\\' && path[1] == '\\');
    const DWORD length = full ? 0 : ::GetFullPathNameA(path, MAX_PATH, target, nullptr);
    if (length == 0 || length >= MAX_PATH)
        PlaceText(target, 0, path);
}
}

void CSetupDlg::Install()
{
    bool succeeded = true;
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));

    // A destination that leaves no room for the backslash or a file name fails
    // every file of the run rather than installing into a shortened path.
    char path[MAX_PATH];
    path[0] = '\0';
    size_t folderLength = 0;
    if (m_edits[kDestination].GetWindowTextLength() < MAX_PATH)
    {
        m_edits[kDestination].GetWindowText(path, MAX_PATH);
        folderLength = strlen(path);
        if (folderLength > 0 && !EndsWithBackslash(path, folderLength) && PlaceText(path, folderLength, "\\"))
            ++folderLength;
    }
    const bool destinationFits = EndsWithBackslash(path, folderLength);
    if (destinationFits)
    {
        CreateDirectoryChain(path);
        // What a run ended midway left here: its temporaries and compressed copies.
        const LeftoverName leftovers[] = {
            { kProgramPayload.installedName, false },
            { kProgramPayload.compressedName, true },
            { kGuidePayload.installedName, false },
            { kGuidePayload.compressedName, true },
            { kReadmeFile, false },
        };
        RemoveLeftovers(path, folderLength, leftovers);
    }

    char desktopLink[MAX_PATH];
    char programsPath[MAX_PATH];
    FindShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY, desktopLink,
                    sizeof kDesktopLinkName - 1);
    FindShellFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, programsPath,
                    sizeof kGroupFolder - 1 + sizeof kGuideLink - 1);
    if (desktopLink[0] != '\0')
        PlaceText(desktopLink, strlen(desktopLink), kDesktopLinkName);
    if (programsPath[0] != '\0')
        PlaceText(programsPath, strlen(programsPath), kGroupFolder);
    const size_t programsBaseLength = strlen(programsPath);

    const bool desktopShortcut = m_checks[kDesktopShortcut].GetCheck() != 0 && desktopLink[0] != '\0';
    const bool menuShortcuts = m_checks[kStartMenuShortcuts].GetCheck() != 0 && programsBaseLength > 0;
    char target[MAX_PATH];

    if (!destinationFits || !ExtractPayload(path, folderLength, kProgramPayload))
    {
        succeeded = false;
    }
    else
    {
        ShortcutTargetOf(path, target);
        if (desktopShortcut)
            CreateShortcut(target, desktopLink, PRODUCT_DISPLAY_NAME);
        if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kProgramLink))
            CreateShortcut(target, programsPath, PRODUCT_DISPLAY_NAME);
        RemoveCompressedCopy(path, folderLength, kProgramPayload);
    }

    if (!destinationFits || !ExtractPayload(path, folderLength, kGuidePayload))
    {
        succeeded = false;
    }
    else
    {
        ShortcutTargetOf(path, target);
        if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kGuideLink))
            CreateShortcut(target, programsPath, PRODUCT_DISPLAY_NAME " Guide");
        RemoveCompressedCopy(path, folderLength, kGuidePayload);
    }

    if (!destinationFits || !PlaceText(path, folderLength, kReadmeFile) ||
        !WriteResourceFile(path, IDR_README_TEXT, "TEXT"))
    {
        succeeded = false;
    }
    else if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kReadmeLink))
    {
        ShortcutTargetOf(path, target);
        CreateShortcut(target, programsPath, "Readme");
    }

    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));

    if (!succeeded)
    {
        MessageBox(
            "The installation could not complete successfully because access to the destination folder "
            "was denied",
            SETUP_CAPTION, MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return;
    }

    MessageBox("The installation was completed successfully.", SETUP_CAPTION, MB_OK | MB_ICONINFORMATION);

    // The readme and the program both get the destination folder as working directory.
    char folder[MAX_PATH];
    StartFolderOf(path, folderLength, folder);
    PlaceText(path, folderLength, kReadmeFile);
    OpenWithShell(path, folder);
    if (m_checks[kLaunch].GetCheck() != 0)
    {
        PlaceText(path, folderLength, kProgramPayload.installedName);
        OpenWithShell(path, folder);
    }
    EndDialog(IDOK);
}
