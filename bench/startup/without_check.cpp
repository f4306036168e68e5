// The start-up benchmark's installer without its start-up check: linked before the installer's
// libraries, these take the place of the check's functions, so the wizard reads nothing of its
// own file and Install goes ahead at once. Never part of a shipped installer.
#include "ImageSeal.h"
#include "StartupCheck.h"

// The seal stays in the file, so that seal-image seals it and lays its resources out as in the
// installer with the check.
extern const imageseal::Seal kOwnSeal;

void StartStartupCheck(CDialog&)
{
    static_cast<void>(*static_cast<const volatile char*>(&kOwnSeal.marker[0]));
}

void ContinueStartupCheck(CDialog&)
{
}

void ResumeStartupCheck()
{
}

BOOL FinishStartupCheck(CDialog&)
{
    return TRUE;
}
