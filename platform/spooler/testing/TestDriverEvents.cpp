// A driver interface library for the spooler's tests: records every printer
// and driver event it gets as a line of "driverevents.log" in the root, and
// refuses PRINTER_EVENT_INITIALIZE (FALSE, ERROR_ACCESS_DENIED) when the
// root setting "refuseprinter" names the printer.
#include "platform/base/base.h"

#include <fstream>
#include <string>

namespace {

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

void record(const std::string& line) {
  std::ofstream(platform::rootPath() + "/driverevents.log", std::ios::app) << line << "\n";
}

struct DriverInfo2 {
  DWORD cVersion;
  WCHAR* pName;
};

}  // namespace

extern "C" BOOL DrvPrinterEvent(WCHAR* printerName, int event, DWORD, LONG_PTR) {
  const std::string name = narrow(printerName);
  record("printer " + name + " " + std::to_string(event));
  if (event == 3 && platform::rootSetting("refuseprinter") == name) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL DrvDriverEvent(DWORD event, DWORD level, BYTE* info, LONG_PTR) {
  const auto* driver = reinterpret_cast<const DriverInfo2*>(info);
  record("driver " + narrow(driver ? driver->pName : nullptr) + " " + std::to_string(event) + " " +
         std::to_string(level));
  return TRUE;
}
