// The wizard's control ids, as a person's tools (and the tests) address them, and the texts
// they expect of it.
#pragma once

#include <string>

#include "ProductNames.h"
#include "resource.h"

namespace wizard
{

constexpr char kCaption[] = SETUP_CAPTION;

constexpr int kLicense = IDC_LICENSE;
constexpr int kAgree = IDC_AGREE;
constexpr int kDisagree = IDC_DISAGREE;
constexpr int kDestination = IDC_DESTINATION;
constexpr int kBrowse = IDC_BROWSE;
constexpr int kNote = IDC_NOTE;
constexpr int kDesktopShortcut = IDC_DESKTOP_SHORTCUT;
constexpr int kStartMenuShortcut = IDC_STARTMENU_SHORTCUT;
constexpr int kLaunch = IDC_LAUNCH;
constexpr int kBack = IDC_BACK;
constexpr int kNext = IDC_NEXT;
constexpr int kCancel = IDC_CANCEL_SETUP;
constexpr int kBanner = IDC_STATIC;  // 0xFFFF in the template
constexpr int kHeading = IDC_HEADING;
constexpr int kVersion = IDC_VERSION;

// The name a control goes by in the contract's resource.h and the template of
// Setup/resources/Setup.rc, for messages.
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
