// The wizard's control ids, as a person's tools (and the tests) address them.
#pragma once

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

}  // namespace wizard
