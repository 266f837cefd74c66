// The common property sheet library: a printer driver's interface library
// hands it a sheet routine, which adds its pages and answers the library's
// questions (header, results, destruction) through PROPSHEETUI_INFO; the
// library shows the pages as one property sheet of the window system and
// carries results between the pages, the routine and the caller.
//
// The library is "compstui.dll", loaded by name; its one entry is
// "CommonPropertySheetUIW":
// 1. The routine is called with PROPSHEETUI_REASON_INIT; it adds pages
//    through pfnComPropSheet (CPSFUNC_ADD_PROPSHEETPAGEW) and answers
//    above 0; anything else fails the call (ERR_CPSUI_GETLASTERROR) after
//    PROPSHEETUI_REASON_DESTROY.
// 2. PROPSHEETUI_REASON_GET_INFO_HEADER asks the sheet's title, flags and
//    icon (PSUIHDRF_PROPTITLE adds " Properties" to the title,
//    PSUIHDRF_NOAPPLYNOW hides Apply).
// 3. The sheet runs modally. CPSFUNC_SET_RESULT(handle, result) with the
//    routine's own sheet handle sets the result the caller receives; with
//    the handle of one of its pages it calls the routine with
//    PROPSHEETUI_REASON_SET_RESULT and a SETRESULT_INFO.
// 4. PROPSHEETUI_REASON_DESTROY (parameter: 1 when the sheet ended with
//    OK); the routine's Result is what *result receives when no
//    CPSFUNC_SET_RESULT of the routine's own handle set one.
// The answer is CPSUI_OK when the sheet ended with OK, CPSUI_CANCEL
// otherwise; a sheet without pages or that cannot be made answers
// ERR_CPSUI_GETLASTERROR.
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE sheet, UINT function, LPARAM parameter1, LPARAM parameter2);

struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PPROPSHEETUI_INFO = PROPSHEETUI_INFO*;
using PFNPROPSHEETUI = LONG (*)(PPROPSHEETUI_INFO info, LPARAM parameter);

struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPCWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
};

struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};

// A page as the wide page record describes it; the same layout as the
// window system's PROPSHEETPAGEA, with wide texts.
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;
    LPCDLGTEMPLATEA pResource;
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  void* pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
};
static_assert(sizeof(PROPSHEETPAGEW) == sizeof(PROPSHEETPAGEA));
static_assert(offsetof(PROPSHEETPAGEW, lParam) == offsetof(PROPSHEETPAGEA, lParam));

inline constexpr WORD PROPSHEETUI_REASON_INIT = 0;
inline constexpr WORD PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
inline constexpr WORD PROPSHEETUI_REASON_DESTROY = 2;
inline constexpr WORD PROPSHEETUI_REASON_SET_RESULT = 3;
inline constexpr WORD PROPSHEETUI_REASON_GET_ICON = 4;

inline constexpr UINT CPSFUNC_ADD_HPROPSHEETPAGE = 0;
inline constexpr UINT CPSFUNC_ADD_PROPSHEETPAGEW = 1;
inline constexpr UINT CPSFUNC_GET_PAGECOUNT = 8;
inline constexpr UINT CPSFUNC_SET_RESULT = 9;

inline constexpr WORD PSUIHDRF_OBSOLETE = 0x0001;
inline constexpr WORD PSUIHDRF_NOAPPLYNOW = 0x0002;
inline constexpr WORD PSUIHDRF_PROPTITLE = 0x0004;

inline constexpr LONG CPSUI_CANCEL = 0;
inline constexpr LONG CPSUI_OK = 1;
inline constexpr LONG ERR_CPSUI_GETLASTERROR = -1;

using CommonPropertySheetUIWFunction = LONG (*)(HWND owner, PFNPROPSHEETUI routine, LPARAM parameter, LPDWORD result);
