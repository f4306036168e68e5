#include "SetupApp.h"

#include "SetupDlg.h"
#include "shell/ShellServices.h"

CSetupApp theApp;

// Called once by the framework at start: the whole life of the installer.
BOOL CSetupApp::InitInstance()
{
    // COM for the folder picker and the shell links; a failure shows up there.
    InitializeCom();

    CSetupDlg dialog;
    dialog.DoModal();
    return TRUE;
}
