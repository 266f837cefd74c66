// The calls that reach a printer driver's interface library: the library is
// the driver record's configuration file, loaded for the call and freed
// after it.
#include "platform/spooler/driverui.h"

#include "platform/modules/modules.h"
#include "platform/spooler/SpoolerState.h"

#include <algorithm>
#include <cstring>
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

// The driver's document properties on wide records.
LONG driverDocumentProperties(HWND window, HANDLE printer, LPCSTR deviceName, void* output, void* input, DWORD mode) {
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

std::string narrow(LPCWSTR text) {
  std::string result;
  for (LPCWSTR at = text; at && *at; ++at) result.push_back(*at <= 0xFF ? static_cast<char>(*at) : '?');
  return result;
}

// A narrow record's size from the driver's wide one (its private part
// stays).
LONG narrowSize(LONG wideSize) {
  constexpr LONG kNamesWider = platform::spooler::kWideDevmodeSize - static_cast<LONG>(sizeof(DEVMODEA));
  return wideSize >= platform::spooler::kWideDevmodeSize ? wideSize - kNamesWider : wideSize;
}

}  // namespace

LONG DocumentPropertiesA(HWND window, HANDLE printer, LPSTR deviceName, DEVMODEA* output, DEVMODEA* input, DWORD mode) {
  std::vector<BYTE> wideInput;
  if (input) {
    wideInput = platform::spooler::wideDevmode(input);
    if (wideInput.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  void* given = input ? wideInput.data() : nullptr;
  if (mode == 0 || !output || !(mode & DM_OUT_BUFFER))
    return mode == 0 ? narrowSize(driverDocumentProperties(window, printer, deviceName, nullptr, nullptr, 0))
                     : driverDocumentProperties(window, printer, deviceName, nullptr, given, mode);
  const LONG wideSize = driverDocumentProperties(window, printer, deviceName, nullptr, nullptr, 0);
  if (wideSize < 0) return wideSize;
  std::vector<BYTE> wideOutput(
      std::max<std::size_t>(static_cast<std::size_t>(wideSize), platform::spooler::kWideDevmodeSize), 0);
  const LONG answer = driverDocumentProperties(window, printer, deviceName, wideOutput.data(), given, mode);
  // Only a finished call (IDOK) has filled the record.
  constexpr LONG kFinished = 1;
  if (answer != kFinished) return answer;
  const std::vector<BYTE> made = platform::spooler::narrowDevmode(wideOutput.data());
  // The caller's buffer holds the size mode 0 answered: no more is written.
  const std::size_t room = static_cast<std::size_t>(narrowSize(wideSize));
  if (made.empty() || made.size() > std::max(room, sizeof(DEVMODEA))) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  std::memcpy(output, made.data(), made.size());
  return answer;
}

LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, void* output, void* input, DWORD mode) {
  const std::string name = narrow(deviceName);
  return driverDocumentProperties(window, printer, deviceName ? name.c_str() : nullptr, output, input, mode);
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
  std::vector<BYTE> settings;
  if (devmode) {
    settings = platform::spooler::wideDevmode(devmode);
    if (settings.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  std::u16string name = wide(device);
  return static_cast<int>(static_cast<LONG>(
      capabilities(handle.get(), name.data(), capability, output, devmode ? settings.data() : nullptr)));
}
