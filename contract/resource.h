// Identifiers of the package's resources and of the wizard's controls.
#pragma once

#define IDD_SETUP 9
#define IDI_SETUP 9
#define IDB_BANNER 103
#define IDR_LICENSE_TEXT 104
#define IDR_PROGRAM 107
#define IDR_GUIDE 108
#define IDR_README_TEXT 109

#define IDC_BACK 3
#define IDC_BROWSE 4
#define IDC_NOTE 103
#define IDC_AGREE 1001
#define IDC_DISAGREE 1002
#define IDC_NEXT 1003
#define IDC_HEADING 1004
#define IDC_DESKTOP_SHORTCUT 1005
#define IDC_STARTMENU_SHORTCUT 1006
#define IDC_LAUNCH 1007
#define IDC_LICENSE 1008
#define IDC_DESTINATION 1009
#define IDC_CANCEL_SETUP 1010
#define IDC_VERSION 1013

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
