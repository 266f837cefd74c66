// Ids of the install dialogs (pnqtinsr) and their picture (pnqtinsb).
#pragma once
// Each template id is 100 plus the dialog's number in DisplayDialog: 106, 107 and 116 for 6, 7 and
// 16.
#define IDD_CONNECTION 106
#define IDD_SHARED_PRINTER 107
#define IDD_PC_NAME 116
#define IDB_SHARE 200
// The two radio buttons must keep adjacent ids, because CheckRadioButton takes them as a range.
#define IDC_NETWORK 1000
#define IDC_PEER 1001
#define IDC_SHARE_NAME 1002
#define IDC_BACK 1003
#define IDC_PC_NAME 1004
#define IDC_PIN 1005
#define IDC_CODE_PAGE 1006
#define IDC_PICTURE 1007
#define IDS_COMPUTER_NOT_FOUND 112
#define IDS_PRINTER_NOT_FOUND 113
#define IDS_NO_NETWORK 114
#define IDS_WRONG_MODEL 115
#define IDS_NAME_TAKEN 116
#define IDS_NAME_FAILED 117
#define IDS_NAME_UNREADABLE 118
#define IDS_TITLE 119
#define IDS_ENTER_NAME 120
