// CWinApp: the one application object and the life of the process around it.
#pragma once

#include "Wnd.h"

class CWinApp
{
public:
    // Constructing the application object makes it the current one.
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    // The message loop; with no main window it ends at once with status 0.
    virtual int Run();
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
