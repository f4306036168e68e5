// The installer's application object: runs the wizard once, then the process ends.
#pragma once

#include <afxwin.h>

class CSetupApp : public CWinApp
{
public:
    ~CSetupApp() override = default;
    BOOL InitInstance() override;
};
