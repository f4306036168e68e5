#include "StartupCheck.h"

#include "ImageChecksum.h"
#include "ProductNames.h"

namespace
{
// One check per process, as there is one wizard. Its storage needs no destructor: a check that
// the wizard's end abandons holds its file until the process ends.
CImageCheck ownFile;
bool running = false;
// The first piece shows and paints the wizard; the file is opened after it.
bool shown = false;
bool opened = false;
// A modal loop of the wizard stopped the check; its end starts it again.
bool paused = false;
// Other messages waited: the next piece is posted once one of them is taken from the queue.
bool pieceOwed = false;
HHOOK deliveryHook = nullptr;
HWND wizardWindow = nullptr;

void PostPiece()
{
    ::PostMessageA(wizardWindow, WM_STARTUP_CHECK_PIECE, 0, 0);
}

// Posted messages are taken before input, painting and timers: the piece waits behind them
// by being posted only once the queue has handed one of them out.
LRESULT CALLBACK PostOwedPiece(int code, WPARAM removal, LPARAM message)
{
    if (code == HC_ACTION && removal == PM_REMOVE && pieceOwed)
    {
        pieceOwed = false;
        PostPiece();
    }
    return ::CallNextHookEx(deliveryHook, code, removal, message);
}

// The first piece is taken once the wizard's creation has been handled, when the dialog manager
// would show it (its queue empty): shown and painted here, it is on screen before the file is
// opened, and the pieces wait behind other messages from then on.
void ShowWizard(CDialog& wizard)
{
    shown = true;
    if (!::IsWindowVisible(wizard.m_hWnd))
        wizard.ShowWindow(SW_SHOWNORMAL);
    ::RedrawWindow(wizard.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    deliveryHook = ::SetWindowsHookExA(WH_GETMESSAGE, PostOwedPiece, nullptr, ::GetCurrentThreadId());
}

void Stop()
{
    running = false;
    paused = false;
    pieceOwed = false;
    if (deliveryHook != nullptr)
        ::UnhookWindowsHookEx(deliveryHook);
    deliveryHook = nullptr;
}

// A copy changed on its way here (a broken download) would install what it carries as if it
// were the product: it says so and ends, having written nothing.
void ReportDamage(CDialog& wizard)
{
    wizard.MessageBox("This copy of " PRODUCT_DISPLAY_NAME " Setup is damaged. Please obtain a new copy.",
                      SETUP_CAPTION, MB_OK | MB_ICONERROR);
    wizard.EndDialog(IDCANCEL);
}

// Reads the next piece, the file opened first.
CheckResult NextPiece()
{
    if (!opened)
    {
        ownFile.OpenOwnFile();
        opened = true;
    }
    return ownFile.ReadPiece();
}
}

void StartStartupCheck(CDialog& wizard)
{
    wizardWindow = wizard.m_hWnd;
    running = true;
    PostPiece();
}

void ContinueStartupCheck(CDialog& wizard)
{
    if (!running)
        return;
    // A message box or the folder picker owned by the wizard disables it while it is open:
    // the wizard must not end underneath it.
    if (!::IsWindowEnabled(wizard.m_hWnd))
    {
        paused = true;
        return;
    }
    if (!shown)
        ShowWizard(wizard);
    if (deliveryHook != nullptr && HIWORD(::GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER)) != 0)
    {
        pieceOwed = true;
        return;
    }
    const CheckResult result = NextPiece();
    if (result == CheckResult::kPending)
    {
        PostPiece();
        return;
    }
    Stop();
    if (result == CheckResult::kDamaged)
        ReportDamage(wizard);
}

void ResumeStartupCheck()
{
    if (running && paused)
    {
        paused = false;
        PostPiece();
    }
}

BOOL FinishStartupCheck(CDialog& wizard)
{
    if (running)
    {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        while (NextPiece() == CheckResult::kPending)
        {
        }
        Stop();
    }
    if (NextPiece() == CheckResult::kIntact)
        return TRUE;
    ReportDamage(wizard);
    return FALSE;
}
