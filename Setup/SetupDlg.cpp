#include "SetupDlg.h"

#include "StartupCheck.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
    ON_WM_PAINT()
    ON_EN_SETFOCUS(IDC_LICENSE, OnLicenseSetFocus)
    ON_EN_CHANGE(IDC_DESTINATION, OnDestinationChange)
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_CANCEL_SETUP, OnCancelSetup)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_AGREE, IDC_DISAGREE, OnAgreeChoice)
    ON_MESSAGE_VOID(WM_STARTUP_CHECK_PIECE, OnStartupCheckPiece)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg() : CDialog(IDD_SETUP, nullptr)
{
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BACK, m_buttons[kBack]);
    DDX_Control(pDX, IDC_NEXT, m_buttons[kNext]);
    DDX_Control(pDX, IDC_CANCEL_SETUP, m_buttons[kCancel]);
    DDX_Control(pDX, IDC_BROWSE, m_buttons[kBrowse]);
    DDX_Control(pDX, IDC_HEADING, m_heading);
    DDX_Control(pDX, IDC_LICENSE, m_edits[kLicense]);
    DDX_Control(pDX, IDC_DESTINATION, m_edits[kDestination]);
    DDX_Control(pDX, IDC_AGREE, m_radios[kAgree]);
    DDX_Control(pDX, IDC_DISAGREE, m_radios[kDisagree]);
    DDX_Control(pDX, IDC_DESKTOP_SHORTCUT, m_checks[kDesktopShortcut]);
    DDX_Control(pDX, IDC_STARTMENU_SHORTCUT, m_checks[kStartMenuShortcuts]);
    DDX_Control(pDX, IDC_LAUNCH, m_checks[kLaunch]);
    DDX_Control(pDX, IDC_VERSION, m_version);
    DDX_Control(pDX, IDC_NOTE, m_note);
}

// Enter and the IDOK command must not end the wizard: only Install or a confirmed Cancel do.
void CSetupDlg::OnOK()
{
}

// Esc, Alt+F4 and the close box arrive as IDCANCEL and are ignored for the same reason.
void CSetupDlg::OnCancel()
{
}

// Draws the etched rule above the row of buttons, over the dialog's own painting.
void CSetupDlg::OnPaint()
{
    static CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
    static CPen white(PS_SOLID, 1, RGB(255, 255, 255));

    CPaintDC dc(this);
    CDialog::OnPaint();

    RECT client;
    GetClientRect(&client);
    dc.SelectObject(&grey);
    dc.MoveTo(0, client.bottom - 50);
    dc.LineTo(client.right, client.bottom - 50);
    dc.SelectObject(&white);
    dc.LineTo(client.right, client.bottom - 49);
    dc.LineTo(0, client.bottom - 49);
}

// The start-up check reads its file a piece per message, between the wizard's other messages.
void CSetupDlg::OnStartupCheckPiece()
{
    ContinueStartupCheck(*this);
}
