// The plain C functions of the utility library, with their ordinals (other
// libraries import them by number, see OrdinalTable.cpp).
#pragma once

#include "platform/classlib/classlib.h"

// A dialog's tag, kept as the window's user data by SetUserDefinedData.
struct DIALOGTAG {
  HWND hWnd;
  DWORD dwReserved;  // 0
  LONG nIndex;       // GWLP_USERDATA
  char szUserData[260];
};

extern "C" {
// 1: the user's locale as one of the product's languages; answers the code.
int Get32CountryLanguage(char* localeOut, char* languageOut);
// 2: a message box, read right to left when the edition's language is.
int QzvMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// 3: always 0.
int IsDeviceInstallInProgress();
// 4: tags a window (its user data); TRUE when stored.
BOOL SetUserDefinedData(HWND window, LPCSTR tag);
// 5: brings forward this process's dialogs tagged as the record is.
BOOL FindDlgWindow(DIALOGTAG* record);
// 6: a hexadecimal locale id in decimal.
int GetDecimalLangID(char* hexLocale, char* decimalOut);
// 7, 8, 9: help topics in the system's help program.
void QzvWinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD topic, LPCSTR windowSuffix);
void QzvCatsWinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD topic, LPCSTR windowSuffix, LPCSTR serialNumber);
void CatsWinHelp(HWND owner, CString helpFile, UINT command, DWORD topic, LPCSTR serialNumber);
}

// Usage event recorded each time a help topic is shown.
inline constexpr WORD kHelpShownEvent = 0x6015;
