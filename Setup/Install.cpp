// The installation run: folders, payloads, readme, shortcuts, the result, and the end
// of the wizard.
#include <algorithm>
#include <cstring>

#include "DirectoryChain.h"
#include "Leftovers.h"
#include "PathText.h"
#include "Payload.h"
#include "ProductNames.h"
#include "SetupDlg.h"
#include "Shortcut.h"
#include "WorkingPath.h"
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

// The names the run writes in the destination, each with what a run ended midway left of it:
// its temporaries, and the compressed copies, which a run deletes again.
const LeftoverName kDestinationNames[] = {
    { kProgramPayload.installedName, false },
    { kProgramPayload.compressedName, true },
    { kGuidePayload.installedName, false },
    { kGuidePayload.compressedName, true },
    { kReadmeFile, false },
};

// The longest of those names; a temporary is as long as its name.
size_t LongestNameWritten()
{
    size_t longest = 0;
    for (const LeftoverName& name : kDestinationNames)
        longest = std::max(longest, strlen(name.name));
    return longest;
}

// The names the run writes beside the shortcuts, which it frees by moving a marked empty file
// over them.
const LeftoverName kDesktopNames[] = { { kProgramLink, false, true } };
const LeftoverName kGroupNames[] = {
    { kProgramLink, false, true },
    { kGuideLink, false, true },
    { kReadmeLink, false, true },
};

// What a run ended midway left beside its shortcuts below a shell folder.
template <size_t N>
void RemoveShortcutLeftovers(const char* shellFolder, const char* below, const LeftoverName (&names)[N])
{
    char folder[MAX_PATH];
    if (shellFolder[0] != '\0' && PlaceText(folder, 0, shellFolder) &&
        PlaceText(folder, strlen(folder), below))
        RemoveLeftovers(folder, names);
}

// The all-users folder, else the user's own; empty when neither exists or when the
// folder leaves no room for `room` more characters (its shortcuts are then left out). Both are
// looked up, since an earlier run may have used either, and what a run ended midway left beside
// the shortcuts in each, `below` it, is removed.
template <size_t N>
void FindShellFolder(int commonCsidl, int ownCsidl, char (&folder)[MAX_PATH], size_t room, const char* below,
                     const LeftoverName (&names)[N])
{
    folder[0] = '\0';
    const bool common =
        GetShellFolderPath(commonCsidl, SHGFP_TYPE_DEFAULT, folder) == S_OK && folder[0] != '\0';
    if (!common)
        folder[0] = '\0';
    char own[MAX_PATH];
    own[0] = '\0';
    const bool ownFound = GetShellFolderPath(ownCsidl, SHGFP_TYPE_DEFAULT, own) == S_OK;
    RemoveShortcutLeftovers(folder, below, names);
    if (ownFound)
        RemoveShortcutLeftovers(own, below, names);
    if (!common)
        PlaceText(folder, 0, own);
    if (strlen(folder) + room >= MAX_PATH)
        folder[0] = '\0';
}

// The folder's text without its trailing backslash, its root kept, as the readme's opening
// and the program's launch give it.
void StartFolderOf(CWorkingPath& path, char (&folder)[MAX_PATH])
{
    const size_t length = FolderTextLength(path.Folder(), path.FolderLength() - 1);
    memcpy(folder, path.Text(), length);
    folder[length] = '\0';
}

// The shortcuts' targets, and so their working directories, lie in the folder in full: a
// destination typed relative to the installer's current folder or drive ("Orrinvale",
// "C:Orrinvale", "\Orrinvale", ".") names a place that the opener of a shortcut, elsewhere, would
// take for another. The folder as typed when its full path cannot be had.
void FullFolderOf(const char* folder, CWorkingPath& full)
{
    const bool isFull = BeginsWithDriveRoot(folder) || (folder[0] == '\\' && folder[1] == '\\');
    char text[MAX_PATH];
    const DWORD length = isFull ? 0 : ::GetFullPathNameA(folder, MAX_PATH, text, nullptr);
    if (length == 0 || length >= MAX_PATH || !EndsWithBackslash(text, length) || !full.SetFolder(text))
        full.SetFolder(folder);
}

// The full path of the file the working path names, placed after the full folder; the working
// path itself when that does not fit.
const char* ShortcutTargetOf(const CWorkingPath& path, const char* name, CWorkingPath& fullFolder)
{
    return fullFolder.PlaceName(name) ? fullFolder.Text() : path.Text();
}
}

void CSetupDlg::Install()
{
    bool succeeded = true;
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));

    // A destination that leaves no room for the backslash or a file name fails
    // every file of the run rather than installing into a shortened path.
    char typed[MAX_PATH];
    typed[0] = '\0';
    size_t folderLength = 0;
    if (m_edits[kDestination].GetWindowTextLength() < MAX_PATH)
    {
        m_edits[kDestination].GetWindowText(typed, MAX_PATH);
        folderLength = strlen(typed);
        if (folderLength > 0 && !EndsWithBackslash(typed, folderLength) &&
            PlaceText(typed, folderLength, "\\"))
            ++folderLength;
    }
    // A folder too long for any name the run writes there is not created either.
    CWorkingPath path;
    const bool destinationFits = EndsWithBackslash(typed, folderLength) &&
                                 folderLength + LongestNameWritten() < MAX_PATH && path.SetFolder(typed);
    CWorkingPath fullFolder;
    if (destinationFits)
    {
        CreateDirectoryChain(path.Folder());
        RemoveLeftovers(path.Folder(), kDestinationNames);
        FullFolderOf(path.Folder(), fullFolder);
    }

    char desktopLink[MAX_PATH];
    char programsPath[MAX_PATH];
    FindShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY, desktopLink,
                    sizeof kDesktopLinkName - 1, "\\", kDesktopNames);
    FindShellFolder(CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, programsPath,
                    sizeof kGroupFolder - 1 + sizeof kGuideLink - 1, kGroupFolder, kGroupNames);
    if (desktopLink[0] != '\0')
        PlaceText(desktopLink, strlen(desktopLink), kDesktopLinkName);
    if (programsPath[0] != '\0')
        PlaceText(programsPath, strlen(programsPath), kGroupFolder);
    const size_t programsBaseLength = strlen(programsPath);

    const bool desktopShortcut = m_checks[kDesktopShortcut].GetCheck() != 0 && desktopLink[0] != '\0';
    const bool menuShortcuts = m_checks[kStartMenuShortcuts].GetCheck() != 0 && programsBaseLength > 0;

    if (!destinationFits || !ExtractPayload(path, kProgramPayload))
    {
        succeeded = false;
    }
    else
    {
        const char* target = ShortcutTargetOf(path, kProgramPayload.installedName, fullFolder);
        if (desktopShortcut)
            CreateShortcut(target, desktopLink, PRODUCT_DISPLAY_NAME);
        if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kProgramLink))
            CreateShortcut(target, programsPath, PRODUCT_DISPLAY_NAME);
        RemoveCompressedCopy(path, kProgramPayload);
    }

    if (!destinationFits || !ExtractPayload(path, kGuidePayload))
    {
        succeeded = false;
    }
    else
    {
        if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kGuideLink))
            CreateShortcut(ShortcutTargetOf(path, kGuidePayload.installedName, fullFolder), programsPath,
                           PRODUCT_DISPLAY_NAME " Guide");
        RemoveCompressedCopy(path, kGuidePayload);
    }

    if (!destinationFits || !path.PlaceName(kReadmeFile) ||
        !WriteResourceFile(path.Text(), IDR_README_TEXT, "TEXT"))
    {
        succeeded = false;
    }
    else if (menuShortcuts && PlaceText(programsPath, programsBaseLength, kReadmeLink))
    {
        CreateShortcut(ShortcutTargetOf(path, kReadmeFile, fullFolder), programsPath, "Readme");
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
    StartFolderOf(path, folder);
    path.PlaceName(kReadmeFile);
    OpenWithShell(path.Text(), folder);
    if (m_checks[kLaunch].GetCheck() != 0)
    {
        path.PlaceName(kProgramPayload.installedName);
        OpenWithShell(path.Text(), folder);
    }
    EndDialog(IDOK);
}
