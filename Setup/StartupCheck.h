// The start-up check of the installer's own file, run beside the wizard: the wizard is shown
// at once and the file is read on the same thread, one piece per message the wizard posts to
// itself, whenever nothing else waits for it. A damaged copy says so and ends the wizard before
// anything can be installed from it.
#pragma once

#include <afxwin.h>

// The message that reads one piece; its handler calls ContinueStartupCheck.
const UINT WM_STARTUP_CHECK_PIECE = WM_APP;

// From the wizard's initialisation: posts the first piece, which opens the file once the wizard
// has been shown and painted.
void StartStartupCheck(CDialog& wizard);
// One piece, unless a modal loop of the wizard runs (the check waits for its end) or input,
// painting or a timer waits (they go first); a damaged copy is reported and ends the wizard.
void ContinueStartupCheck(CDialog& wizard);
// After a modal loop of the wizard has closed: the check goes on.
void ResumeStartupCheck();
// Before anything is installed: the rest of the file at once, under the wait cursor. FALSE
// when the copy is damaged: the message has been shown and the wizard ended.
BOOL FinishStartupCheck(CDialog& wizard);
