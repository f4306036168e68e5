// The wizard's control ids, as a person's tools (and the tests) address them.
#pragma once

#include <string>

namespace wizard
{

constexpr char kCaption[] = "OrrinvaleRostermind Setup";

constexpr int kLicense = 1008;
constexpr int kAgree = 1001;
constexpr int kDisagree = 1002;
constexpr int kDestination = 1009;
constexpr int kBrowse = 4;
constexpr int kNote = 103;
constexpr int kDesktopShortcut = 1005;
constexpr int kStartMenuShortcut = 1006;
constexpr int kLaunch = 1007;
constexpr int kBack = 3;
constexpr int kNext = 1003;
constexpr int kCancel = 1010;
constexpr int kBanner = -1;  // 0xFFFF in the template
constexpr int kHeading = 1004;
constexpr int kVersion = 1013;

// The name a control goes by in Setup/resource.h and the template of Setup/resources/Setup.rc,
// for messages.
inline std::string ControlName(int id)
{
    switch (id)
    {
    case kLicense:
        return "IDC_LICENSE";
    case kAgree:
        return "IDC_AGREE";
    case kDisagree:
        return "IDC_DISAGREE";
    case kDestination:
        return "IDC_DESTINATION";
    case kBrowse:
        return "IDC_BROWSE";
    case kNote:
        return "IDC_NOTE";
    case kDesktopShortcut:
        return "IDC_DESKTOP_SHORTCUT";
    case kStartMenuShortcut:
        return "IDC_STARTMENU_SHORTCUT";
    case kLaunch:
        return "IDC_LAUNCH";
    case kBack:
        return "IDC_BACK";
    case kNext:
        return "IDC_NEXT";
    case kCancel:
        return "IDC_CANCEL_SETUP";
    case kBanner:
        return "IDC_STATIC (the banner)";
    case kHeading:
        return "IDC_HEADING";
    case kVersion:
        return "IDC_VERSION";
    case 0:
        return "no control";
    }
    return "a control of id " + std::to_string(id) + ", none of the template's";
}

constexpr char kLicenseHeading[] = "Please read the license agreement below.";
constexpr char kDestinationHeading[] = "Please specify where you would like to install OrrinvaleRostermind.";
constexpr char kNextCaption[] = "&Next >";
constexpr char kInstallCaption[] = "I&nstall";
constexpr char kDefaultDestination[] = "C:\\Program Files\\Orrinvale";

// The installation's result, as its message box tells it.
constexpr char kSuccessText[] = "The installation was completed successfully.";
constexpr char kFailureText[] =
    "The installation could not complete successfully because access to the destination folder "
    "was denied";
// What an installer whose own file is damaged shows over its wizard, which then ends.
constexpr char kDamagedText[] =
    "This copy of OrrinvaleRostermind Setup is damaged. Please obtain a new copy.";

}  // namespace wizard
