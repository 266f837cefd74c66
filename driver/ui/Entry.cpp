// The entries of the interface library that the spooler, GDI and the print
// dialogs call by name. The load routine runs when the module loads and
// when it unloads, as the system's loader calls it.
#include "driver/ui/Library.h"
#include "driver/ui/Queries.h"
#include "driver/ui/Sheets.h"

#include "platform/modules/modules.h"

namespace {

// Finds the module that contains this code by looking up the function's own address. The
// unchanged-refcount flag means no reference is taken, so the handle needs no FreeLibrary. It
// stays null if the lookup fails.
HMODULE ThisModule() {
  HMODULE found = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ThisModule), &found);
  return found;
}

}  // namespace

// Reason 1 attaches and 0 detaches; the answer is FALSE only when an attach fails.
extern "C" BOOL DllInitialize(HMODULE module, DWORD reason, LPVOID /*reserved*/) {
  return driver::ui::InitializeLibrary(module, reason);
}

// C linkage keeps the exported name undecorated, so GetProcAddress finds it by this spelling.
extern "C" DWORD DrvDeviceCapabilities(HANDLE printer, LPWSTR deviceName, WORD capability, void* output,
                                       DEVMODEW* devmode) {
  return driver::ui::DeviceCapabilities(printer, deviceName, capability, output, devmode);
}

extern "C" BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output, LONG* size, DWORD mode) {
  return driver::ui::ConvertDevMode(printerName, input, output, size, mode);
}

extern "C" BOOL DrvUpgradePrinter(DWORD level, LPBYTE information) {
  return driver::ui::UpgradePrinter(level, information);
}

// Answers TRUE whatever it is asked, without reading the record.
extern "C" BOOL DevQueryPrintEx(DEVQUERYPRINT_INFO* /*information*/) { return TRUE; }

extern "C" BOOL DrvQueryJobAttributes(HANDLE printer, DEVMODEW* devmode, DWORD level, LPBYTE information) {
  return driver::ui::QueryJobAttributes(printer, devmode, level, information);
}

extern "C" LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
  return driver::ui::DocumentPropertySheets(info, parameter);
}

// Output stands before input here, the reverse of DrvConvertDevMode. Both have the same pointer
// type, so the compiler would not notice a swap.
extern "C" LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                      DEVMODEW* input, DWORD mode) {
  return driver::ui::DocumentProperties(window, printer, deviceName, output, input, mode);
}

extern "C" LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                                              DEVMODEW* input) {
  return driver::ui::AdvancedDocumentProperties(window, printer, deviceName, output, input);
}

extern "C" LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
  return driver::ui::DevicePropertySheets(info, parameter);
}

extern "C" BOOL PrinterProperties(HWND window, HANDLE printer) {
  return driver::ui::PrinterPropertiesSheet(window, printer);
}

namespace {

// The loader's attach and detach calls.
struct LoadRoutine {
  // A constructor cannot refuse the load, so the answer is dropped. After a failed attach the
  // module stays loaded with its state marked uninitialised.
  LoadRoutine() { DllInitialize(ThisModule(), 1, nullptr); }
  ~LoadRoutine() { DllInitialize(ThisModule(), 0, nullptr); }
};
// Its constructor makes the first call to Library(), so that static is complete before this object
// is and is destroyed after it. The detach call therefore still finds the state alive.
const LoadRoutine loadRoutine;

}  // namespace
