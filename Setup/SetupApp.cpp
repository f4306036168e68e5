#include "SetupApp.h"

#include "ImageChecksum.h"
#include "ProductNames.h"
#include "SetupDlg.h"
#include "shell/ShellServices.h"

CSetupApp theApp;

// Called once by the framework at start: the whole life of the installer.
BOOL CSetupApp::InitInstance()
{
    // A copy changed on its way here (a broken download) would install what it carries
    // as if it were the product: it stops before the wizard, having written nothing.
    if (!OwnFileIsIntact())
    {
        ::MessageBoxA(nullptr,
                      "This copy of " PRODUCT_DISPLAY_NAME " Setup is damaged. Please obtain a new copy.",
                      SETUP_CAPTION, MB_OK | MB_ICONERROR);
        return TRUE;
    }

    // COM for the folder picker and the shell links; a failure shows up there.
    InitializeCom();

    CSetupDlg dialog;
    dialog.DoModal();
    return TRUE;
}
