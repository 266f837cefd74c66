// The calls that reach a printer driver's interface library: the library is
// the driver record's configuration file, loaded for the call and freed
// after it.
#include "platform/spooler/driverui.h"

#include "platform/modules/modules.h"
#include "platform/spooler/SpoolerState.h"

#include <string>
#include <vector>

namespace {

// The interface library of a printer's driver, loaded while the object
// lives.
class InterfaceLibrary {
 public:
  explicit InterfaceLibrary(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed);
    if (!needed) return;
    std::vector<BYTE> info(needed);
    if (!GetPrinterDriverA(printer, nullptr, 2, info.data(), needed, &needed)) return;
    const auto* driver = reinterpret_cast<const DRIVER_INFO_2A*>(info.data());
    const std::string file = driver->pConfigFile ? driver->pConfigFile : "";
    if (file.empty()) {
      SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
      return;
    }
    module_ = LoadLibraryA(file.c_str());
  }
  ~InterfaceLibrary() {
    if (module_) FreeLibrary(module_);
  }
  InterfaceLibrary(const InterfaceLibrary&) = delete;
  InterfaceLibrary& operator=(const InterfaceLibrary&) = delete;

  template <typename Function>
  Function entry(const char* name) const {
    if (!module_) return nullptr;
    auto found = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    if (!found) SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return found;
  }

 private:
  HMODULE module_ = nullptr;
};

// A printer handle for the call: the caller's, or one opened by name and
// closed afterwards.
class PrinterForCall {
 public:
  PrinterForCall(HANDLE given, LPCSTR name) : handle_(given) {
    if (!handle_ && name && OpenPrinterA(const_cast<LPSTR>(name), &handle_, nullptr)) owned_ = true;
  }
  ~PrinterForCall() {
    if (owned_) ClosePrinter(handle_);
  }
  PrinterForCall(const PrinterForCall&) = delete;
  PrinterForCall& operator=(const PrinterForCall&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
  bool owned_ = false;
};

std::u16string wide(LPCSTR text) {
  std::u16string result;
  for (const char* at = text; at && *at; ++at) result.push_back(static_cast<unsigned char>(*at));
  return result;
}

}  // namespace

LONG DocumentPropertiesA(HWND window, HANDLE printer, LPSTR deviceName, DEVMODEA* output, DEVMODEA* input,
                         DWORD mode) {
  PrinterForCall handle(printer, deviceName);
  std::string name;
  if (!handle.get() || !platform::spooler::printerOfHandle(handle.get(), name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  InterfaceLibrary library(handle.get());
  auto properties = library.entry<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
  if (!properties) return -1;
  std::u16string device = wide(deviceName && *deviceName ? deviceName : name.c_str());
  return properties(window, handle.get(), device.data(), output, input, mode);
}

extern "C" BOOL PrinterProperties(HWND window, HANDLE printer) {
  std::string name;
  if (!printer || !platform::spooler::printerOfHandle(printer, name)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  InterfaceLibrary library(printer);
  auto properties = library.entry<PrinterPropertiesFunction>("PrinterProperties");
  if (!properties) return FALSE;
  return properties(window, printer);
}

int DeviceCapabilitiesA(LPCSTR device, LPCSTR /*port*/, WORD capability, LPSTR output, const DEVMODEA* devmode) {
  PrinterForCall handle(nullptr, device);
  if (!handle.get()) return -1;
  InterfaceLibrary library(handle.get());
  auto capabilities = library.entry<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
  if (!capabilities) return -1;
  std::u16string name = wide(device);
  return static_cast<int>(static_cast<LONG>(
      capabilities(handle.get(), name.data(), capability, output, const_cast<DEVMODEA*>(devmode))));
}
