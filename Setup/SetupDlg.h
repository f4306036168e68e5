// The setup wizard: one dialog holding the license page and the destination page.
#pragma once

#include <afxwin.h>

class CSetupDlg : public CDialog
{
public:
    CSetupDlg();
    ~CSetupDlg() override = default;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void ShowPage(int page, int show);
    void Install();

    void OnPaint();
    void OnLicenseSetFocus();
    void OnDestinationChange();
    void OnBack();
    void OnNext();
    void OnCancelSetup();
    void OnBrowse();
    void OnAgreeChoice(UINT id);
    void OnStartupCheckPiece();

    DECLARE_MESSAGE_MAP()

    // Positions of the controls in the member arrays below.
    enum EditIndex
    {
        kLicense,
        kDestination,
        kEditCount
    };
    enum ButtonIndex
    {
        kBack,
        kNext,
        kCancel,
        kBrowse,
        kButtonCount
    };
    enum RadioIndex
    {
        kAgree,
        kDisagree,
        kRadioCount
    };
    enum CheckIndex
    {
        kDesktopShortcut,
        kStartMenuShortcuts,
        kLaunch,
        kCheckCount
    };

    int m_page = 0;
    CStatic m_heading;
    CStatic m_version;
    CStatic m_note;
    CEdit m_edits[kEditCount];
    CButton m_buttons[kButtonCount];
    CButton m_radios[kRadioCount];
    CButton m_checks[kCheckCount];
};
