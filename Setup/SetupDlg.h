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

    DECLARE_MESSAGE_MAP()

    int m_page = 0;
    CStatic m_heading;
    CStatic m_version;
    CStatic m_note;
    CEdit m_edits[2];      // license text, destination folder
    CButton m_buttons[4];  // Back, Next, Cancel, Browse
    CButton m_radios[2];   // agree, disagree
    CButton m_checks[3];   // desktop shortcut, Start-menu shortcuts, launch when installed
};
