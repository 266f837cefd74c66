// Ids shared by the resource tests and their resource file.
#pragma once
#define IDD_SETTINGS 100
#define IDC_NAME 1001
#define IDC_LOUD 1002
#define IDC_LEVEL 1003
#define IDR_MAIN 200
#define ID_FILE_OPEN 201
#define ID_FILE_EXIT 202
#define ID_HELP_ABOUT 203
#define IDB_LOGO 300
#define IDI_MAIN 301
#define IDC_POINTER 302
#define IDS_HELLO 17
#define IDS_LAST 4000
