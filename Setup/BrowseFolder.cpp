// The Browse button: the shell's folder picker, preselected on the destination text.
#include "ComReference.h"
#include "PathText.h"
#include "ProductNames.h"
#include "SetupDlg.h"
#include "StartupCheck.h"
#include "shell/ShellServices.h"

// Called by the picker; once its window exists, asks it to select the current text.
// Posted, not sent: the picker handles the request in its own loop after this returns.
int CALLBACK BrowseCallbackProc(HWND picker, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
        ::PostMessageA(picker, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

void CSetupDlg::OnBrowse()
{
    char currentText[MAX_PATH];
    char chosenPath[MAX_PATH];
    currentText[0] = '\0';
    chosenPath[0] = '\0';

    BROWSEINFOA picker = {};
    picker.hwndOwner = m_hWnd;
    picker.pidlRoot = nullptr;
    picker.pszDisplayName = chosenPath;
    picker.lpszTitle = "Browse for install folder";
    picker.ulFlags = BIF_RETURNONLYFSDIRS;
    picker.lpfn = BrowseCallbackProc;
    picker.lParam = reinterpret_cast<LPARAM>(currentText);
    picker.iImage = 0;

    m_edits[kDestination].GetWindowText(currentText, MAX_PATH);
    // A longer text is cut at the buffer, and the cut may leave the first byte of a
    // double-byte character without its second: the picker would be offered another one.
    DropCutCharacter(currentText);

    PIDLIST_ABSOLUTE chosen = BrowseForFolder(&picker);
    ResumeStartupCheck();
    // A click left the focus on Browse, where it comes back, but Next stayed the default
    // button: Enter, meant for Browse, would start the installation.
    GotoDlgCtrl(&m_buttons[kBrowse]);
    if (chosen == nullptr)
        return;

    // A folder whose name the code page cannot spell has no path this program can use.
    if (GetPathFromItemList(chosen, chosenPath) && chosenPath[0] != '\0' &&
        !HoldsUnspellableCharacter(chosenPath))
        m_edits[kDestination].SetWindowText(chosenPath);
    else
        MessageBox("The selected path could not be validated as an accepted path.\n"
                   "Please check that if a remote location was selected that a share was also chosen.",
                   SETUP_CAPTION, MB_OK | MB_ICONERROR);
    ResumeStartupCheck();

    CComReference<IMalloc> allocator;
    if (FAILED(GetShellAllocator(allocator.Receive())) || !allocator)
        return;
    allocator->Free(chosen);
}
