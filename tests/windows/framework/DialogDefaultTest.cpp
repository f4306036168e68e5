// A dialog's handlers hand their message to the default handling: what comes back is the
// dialog manager's answer to that message, also when the handler's own message box has
// dispatched other messages to the dialog meanwhile.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string>

#include "ProbeDialog.h"

namespace
{
constexpr char kBoxCaption[] = "Probe box";

// Asks itself for its default push button (DM_GETDEFID) once it runs, and keeps what
// the default handling of that request answered.
class ProbeDialog : public CDialog
{
public:
    explicit ProbeDialog(bool messageBoxFirst) : CDialog(IDD_PROBE), messageBoxFirst_(messageBoxFirst)
    {
    }

    LRESULT defaultAnswer_ = 0;
    int nestedCommands_ = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_RUN, BN_CLICKED), 0);
        return TRUE;
    }

    void OnRun()
    {
        SendMessage(DM_GETDEFID);
        EndDialog(IDOK);
    }

    void OnGetDefId()
    {
        if (messageBoxFirst_)
        {
            // The box's modal loop dispatches this command to the dialog before the box closes.
            ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_NESTED, BN_CLICKED), 0);
            MessageBox("Nested dispatch", kBoxCaption, MB_OK);
        }
        defaultAnswer_ = Default();
    }

    void OnNested()
    {
        ++nestedCommands_;
        Default();
        HWND box = ::FindWindowA("#32770", kBoxCaption);
        if (box != nullptr)
            ::EndDialog(box, IDOK);
        else
            ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_NESTED, BN_CLICKED), 0);
    }

    DECLARE_MESSAGE_MAP()

private:
    bool messageBoxFirst_;
};

BEGIN_MESSAGE_MAP(ProbeDialog, CDialog)
    ON_BN_CLICKED(IDC_RUN, OnRun)
    ON_BN_CLICKED(IDC_NESTED, OnNested){ DM_GETDEFID, 0, 0, 0, AfxSig_vv, AFX_VV(OnGetDefId) },
END_MESSAGE_MAP()

const LRESULT kDialogManagersAnswer = MAKELRESULT(IDC_RUN, DC_HASDEFID);

TEST(DialogDefault, IsTheDialogManagersHandling)
{
    ProbeDialog dialog(false);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.defaultAnswer_, kDialogManagersAnswer);
}

// A dialog that keeps CDialog's own OnOK and OnCancel, sent the command that Enter or Esc sends.
class PlainDialog : public CDialog
{
public:
    explicit PlainDialog(int command) : CDialog(IDD_PROBE), command_(command)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(command_, BN_CLICKED), 0);
        // Only reached when the first did not end the dialog: it ends then, with the other result.
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(command_ == IDOK ? IDCANCEL : IDOK, BN_CLICKED), 0);
        return TRUE;
    }

private:
    int command_;
};

class DialogEnd : public ::testing::TestWithParam<int>
{
};

TEST_P(DialogEnd, OkAndCancelEndTheDialogWithTheirOwnResult)
{
    PlainDialog dialog(GetParam());
    EXPECT_EQ(dialog.DoModal(), GetParam()) << "CDialog::OnOK or OnCancel in framework/Dialog.cpp";
    // The ended window's handle could name another window later, which the object's
    // destructor would then destroy.
    EXPECT_EQ(dialog.m_hWnd, nullptr)
        << "CDialog::DoModal in framework/Dialog.cpp keeps the ended window's handle";
}

INSTANTIATE_TEST_SUITE_P(Commands, DialogEnd, ::testing::Values(IDOK, IDCANCEL),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == IDOK ? std::string("Ok") : std::string("Cancel"); });

TEST(DialogDefault, AfterAMessageBoxHandlesTheHandlersOwnMessage)
{
    ProbeDialog dialog(true);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.nestedCommands_, 1);
    EXPECT_EQ(dialog.defaultAnswer_, kDialogManagersAnswer);
}
}
