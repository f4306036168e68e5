#include "Dialog.h"

#include "WinApp.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    if (control.m_hWnd == nullptr)
        control.m_hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal()
{
    HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent,
                                       &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    m_hWnd = nullptr;
    return result;
}

BOOL CDialog::OnInitDialog()
{
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// The dialog manager first offers the message to the dialog procedure, which declines
// it (FALSE) so that the manager does its own processing, and returns that result.
LRESULT CDialog::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    const Dispatch handedOn = { message, wParam, lParam };
    const Dispatch* outer = m_handedToManager;
    m_handedToManager = &handedOn;
    const LRESULT result = ::DefDlgProcA(m_hWnd, message, wParam, lParam);
    m_handedToManager = outer;
    return result;
}

// Placing a dialog whose template leaves its place open (0,0 and no centring style)
// is the framework's job: it is centred on the work area before it is first shown,
// unless the initialisation moved it.
void CDialog::CentreIfUnplaced()
{
    HRSRC found =
        ::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? ::LoadResource(AfxGetResourceHandle(), found) : nullptr;
    const BYTE* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (bytes == nullptr || ::SizeofResource(AfxGetResourceHandle(), found) < 22)
        return;

    // Extended template: version, signature, help id, extended style, style, item count, x, y.
    const bool extended = bytes[2] == 0xFF && bytes[3] == 0xFF;
    const size_t styleAt = extended ? 12 : 0;
    const size_t xAt = extended ? 18 : 10;
    DWORD style;
    SHORT x;
    SHORT y;
    memcpy(&style, bytes + styleAt, sizeof style);
    memcpy(&x, bytes + xAt, sizeof x);
    memcpy(&y, bytes + xAt + 2, sizeof y);
    if (x != 0 || y != 0 || (style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) != 0)
        return;

    RECT window;
    RECT work;
    ::GetWindowRect(m_hWnd, &window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, left > work.left ? left : work.left, top > work.top ? top : work.top, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        CDialog* self = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        self->m_hWnd = dialog;

        RECT before;
        ::GetWindowRect(dialog, &before);
        BOOL result = self->OnInitDialog();
        RECT after;
        ::GetWindowRect(dialog, &after);
        if (EqualRect(&before, &after))
            self->CentreIfUnplaced();
        return result;
    }

    CDialog* self = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    if (self == nullptr)
        return FALSE;
    const Dispatch* handedOn = self->m_handedToManager;
    if (handedOn != nullptr && handedOn->message == message && handedOn->wParam == wParam &&
        handedOn->lParam == lParam)
    {
        self->m_handedToManager = nullptr;
        return FALSE;
    }
    return self->OnWndMsg(message, wParam, lParam);
}
