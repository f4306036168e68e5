// The wizard's page flow: start state, the two pages, the rules that enable Next,
// and the handover to the installation.
#include <cstdlib>
#include <cstring>

#include "LicenseTitle.h"
#include "Package.h"
#include "PathText.h"
#include "ProductNames.h"
#include "SetupDlg.h"
#include "StartupCheck.h"
#include "resource.h"
#include "shell/ShellServices.h"

namespace
{
const int kLicensePage = 0;
const int kDestinationPage = 1;

// "Version " and the version from the license's first line, cut to fit the label.
void BuildVersionLabel(const PackageResource& license, char (&label)[kVersionLabelSize])
{
    size_t length = sizeof kVersionLabelPrefix - 1;
    memcpy(label, kVersionLabelPrefix, length);
    for (DWORD i = kLicenseVersionIndex; i < license.size && length + 1 < kVersionLabelSize; ++i)
    {
        const char c = static_cast<char>(license.bytes[i]);
        if (c == '\n' || c == '\r' || c == '\0')
            break;
        label[length++] = c;
    }
    label[length] = '\0';
}
}

// Called when the dialog window exists, before it is first shown.
BOOL CSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The icon of the dialogs' window class: every dialog of the process shows it, the
    // message boxes and the folder picker included.
    ::SetClassLongPtrA(
        m_hWnd, GCLP_HICON,
        reinterpret_cast<LONG_PTR>(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_SETUP))));

    m_page = kLicensePage;
    m_buttons[kBack].EnableWindow(FALSE);
    m_buttons[kNext].EnableWindow(FALSE);
    m_checks[kDesktopShortcut].SetCheck(BST_CHECKED);
    m_checks[kStartMenuShortcuts].SetCheck(BST_CHECKED);
    m_checks[kLaunch].SetCheck(BST_CHECKED);
    ShowPage(kDestinationPage, SW_HIDE);

    PackageResource license = LoadPackageResource(IDR_LICENSE_TEXT, "TEXT");
    char* licenseCopy = static_cast<char*>(malloc(static_cast<size_t>(license.size) + 1));
    if (licenseCopy == nullptr)
    {
        // Without its copy the license shows empty, and so does the version.
        license = PackageResource{ nullptr, 0 };
    }
    else
    {
        if (license.size > 0)
            memcpy(licenseCopy, license.bytes, license.size);
        licenseCopy[license.size] = '\0';
        m_edits[kLicense].SetWindowText(licenseCopy);
    }

    char versionLabel[kVersionLabelSize];
    BuildVersionLabel(license, versionLabel);
    m_version.SetWindowText(versionLabel);

    // A Program Files path with no room for the product folder proposes nothing.
    char destination[MAX_PATH] = "";
    if (GetShellFolderPath(CSIDL_PROGRAM_FILES, SHGFP_TYPE_CURRENT, destination) == S_OK &&
        PlaceText(destination, strlen(destination), "\\" PRODUCT_SHORT_NAME))
        m_edits[kDestination].SetWindowText(destination);

    free(licenseCopy);
    // The wizard is shown and painted first; its own file is checked beside it.
    StartStartupCheck(*this);
    return TRUE;
}

void CSetupDlg::ShowPage(int page, int show)
{
    if (page == kLicensePage)
    {
        m_edits[kLicense].ShowWindow(show);
        m_radios[kAgree].ShowWindow(show);
        m_radios[kDisagree].ShowWindow(show);
        m_version.ShowWindow(show);
        if (show == SW_SHOW)
        {
            OnAgreeChoice(IDC_AGREE);
            m_heading.SetWindowText("Please read the license agreement below.");
            m_buttons[kBack].EnableWindow(FALSE);
            m_buttons[kNext].SetWindowText("&Next >");
            m_edits[kLicense].SetFocus();
        }
    }
    else if (page == kDestinationPage)
    {
        m_edits[kDestination].ShowWindow(show);
        m_buttons[kBrowse].ShowWindow(show);
        m_checks[kDesktopShortcut].ShowWindow(show);
        m_checks[kStartMenuShortcuts].ShowWindow(show);
        m_checks[kLaunch].ShowWindow(show);
        m_note.ShowWindow(show);
        if (show == SW_SHOW)
        {
            OnDestinationChange();
            m_heading.SetWindowText("Please specify where you would like to install " PRODUCT_DISPLAY_NAME
                                    ".");
            m_buttons[kBack].EnableWindow(TRUE);
            m_edits[kDestination].SetFocus();
            m_edits[kDestination].SetSel(0, m_edits[kDestination].GetWindowTextLength());
            m_buttons[kNext].SetWindowText("I&nstall");
        }
    }
}

// Either radio button: Next is enabled exactly while "I agree" is checked.
void CSetupDlg::OnAgreeChoice(UINT)
{
    m_buttons[kNext].EnableWindow(m_radios[kAgree].GetCheck() == BST_CHECKED);
}

// Install is enabled exactly while the destination is not empty; changes made while
// the license page shows (the default set at start) leave Next alone.
void CSetupDlg::OnDestinationChange()
{
    if (m_page == kDestinationPage)
        m_buttons[kNext].EnableWindow(m_edits[kDestination].GetWindowTextLength() > 0);
}

// Keeps the license text from showing highlighted whenever it gets the focus.
void CSetupDlg::OnLicenseSetFocus()
{
    int start = 0;
    int end = 0;
    m_edits[kLicense].GetSel(start, end);
    m_edits[kLicense].SetSel(start, start);
}

void CSetupDlg::OnNext()
{
    if (m_page == kLicensePage)
    {
        ShowPage(kLicensePage, SW_HIDE);
        m_page = kDestinationPage;
        ShowPage(kDestinationPage, SW_SHOW);
    }
    else if (m_page == kDestinationPage)
    {
        // Nothing that Install reads may change while it runs.
        m_edits[kDestination].EnableWindow(FALSE);
        m_buttons[kBack].EnableWindow(FALSE);
        m_buttons[kNext].EnableWindow(FALSE);
        m_buttons[kBrowse].EnableWindow(FALSE);
        m_checks[kDesktopShortcut].EnableWindow(FALSE);
        m_checks[kStartMenuShortcuts].EnableWindow(FALSE);
        m_checks[kLaunch].EnableWindow(FALSE);
        // Nothing is written from a copy whose check has not passed.
        if (FinishStartupCheck(*this))
            Install();
    }
}

void CSetupDlg::OnBack()
{
    if (m_page > kLicensePage)
    {
        ShowPage(m_page, SW_HIDE);
        --m_page;
        ShowPage(m_page, SW_SHOW);
    }
}

void CSetupDlg::OnCancelSetup()
{
    if (MessageBox("Are you sure you wish to cancel " SETUP_CAPTION "?", SETUP_CAPTION, MB_YESNO) == IDYES)
    {
        EndDialog(IDCANCEL);
        return;
    }
    ResumeStartupCheck();
    // A click left the focus on Cancel, where it comes back, but Next stayed the default
    // button: Enter, meant for Cancel, would act on Next and start the installation.
    GotoDlgCtrl(&m_buttons[kCancel]);
}
