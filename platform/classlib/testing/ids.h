// Ids shared by the class library's tests and their resource file.
#pragma once
// Macros, because a resource script understands #define but not C++ constants.
#define IDD_FORM 100
#define IDD_PAGE_ONE 101
#define IDD_PAGE_TWO 102
#define IDD_CONTROLS 103
#define IDD_FILE_OPTIONS 104
#define IDD_FOLDER_PICK 105
// These run from 1000 to 1016 without a repeat, so a lookup by number stays unambiguous even when
// several share a dialog.
#define IDC_NAME 1000
#define IDC_COPIES 1001
#define IDC_DUPLEX 1002
#define IDC_PORTRAIT 1003
#define IDC_LANDSCAPE 1004
#define IDC_PAPER 1005
#define IDC_LEVEL 1006
#define IDC_QUALITY 1007
#define IDC_APPLY 1008
#define IDC_LIST 1009
#define IDC_PROGRESS 1010
#define IDC_SPIN 1011
#define IDC_TABS 1012
#define IDC_VIEW 1013
#define IDC_TREE 1014
#define IDC_PICTURE 1015
#define IDC_PROMPT 1016
#define IDS_TITLE 1
#define IDS_FORMAT 2
#define IDB_DOT 300
