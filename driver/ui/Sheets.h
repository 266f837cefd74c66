// The interface library's property sheets: the document sheet, whose one
// page runs the printing preferences on the job's devmode (or shows a
// summary when it is not the sheet's first page), the device sheet, and the
// calls without a sheet that answer the devmode at once.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/compstui/compstui.h"
#include "platform/spooler/driverui.h"

#include <string>

namespace driver::ui {

// One sheet's state, from INIT to DESTROY (or for one call without a
// sheet). Valid while both self pointers hold its own address.
struct SheetContext {
  SheetContext* self = nullptr;
  std::u16string printerName;
  HANDLE printer = nullptr;
  PFNCOMPROPSHEET pfnComPropSheet = nullptr;
  HANDLE hComPropSheet = nullptr;
  std::string driverName;
  DriverDevmode devmode{};
  bool bChanged = false;
  SheetContext* self2 = nullptr;
};

// Made with the printer's devmode merged with `input`; null on failure.
SheetContext* CreateSheetContext(HANDLE printer, const DEVMODEW* input);
void DestroySheetContext(SheetContext* context);
// A context this library made and has not destroyed.
bool IsValidContext(const SheetContext* context);

// Copies the context's devmode to the caller's output as its size allows.
void CopyDevmodeOut(const DriverDevmode& record, const DEVMODEW* input, DEVMODEW* output, DWORD outputSize);

// CommonPropertySheetUIW of "compstui.dll"; -1 when it cannot be had.
LONG ShowCommonPropertySheet(HWND window, PFNPROPSHEETUI routine, LPARAM parameter, DWORD* result);

LONG DocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter);
LONG DocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                        DWORD mode);
LONG AdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input);
LONG DevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter);
BOOL PrinterPropertiesSheet(HWND window, HANDLE printer);

// The document page's dialog procedure and the device page's.
INT_PTR SummaryPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR DevicePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The device page's template in this library's resources.
inline constexpr WORD kDevicePageTemplate = 100;
inline constexpr int kDevicePagePrinter = 1001;
inline constexpr int kDevicePageModel = 1002;
inline constexpr int kDevicePageDevmode = 1003;
inline constexpr int kDevicePageCopies = 1004;

}  // namespace driver::ui
