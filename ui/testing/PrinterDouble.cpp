/*
 * Registers a test driver and a printer with the spooler and stores the values that driver answers
 * from in the printer's data. Each public function gets a printer handle, writes through setData
 * and closes the handle, returning true only when its writes succeeded. The setters open a printer
 * by name, so it must be installed first.
 */
#include "ui/testing/PrinterDouble.h"

#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

namespace ui::testing {
namespace {

constexpr const char* kDriverName = "PNQT Double Driver";

// Keeps the trailing backslash, so a file name can be appended directly; a path without a
// backslash gives an empty string, since npos + 1 is 0.
std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string text = path;
  return text.substr(0, text.find_last_of('\\') + 1);
}

// The pointer lasts only as long as the string, so callers pass named strings that outlive the
// spooler call, not temporaries.
LPSTR text(const std::string& value) { return const_cast<LPSTR>(value.c_str()); }

DWORD setData(HANDLE printer, const char* value, DWORD type, const void* data, std::size_t size) {
  return SetPrinterDataA(printer, const_cast<LPSTR>(value), type, static_cast<LPBYTE>(const_cast<void*>(data)),
                         static_cast<DWORD>(size));
}

}  // namespace

bool InstallDoublePrinter(const std::string& name, const std::vector<DoublePaper>& papers, DWORD dpiX, DWORD dpiY) {
  const std::string library = programFolder() + "pnqttdrv.dll";
  const std::string driverName = kDriverName;
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text(driverName);
  driver.pDriverPath = text(library);
  driver.pConfigFile = text(library);
  // The driver is registered first because the printer below refers to it by name.
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  const std::string port = "LPT1:";
  PRINTER_INFO_2A info{};
  info.pPrinterName = text(name);
  info.pPortName = text(port);
  info.pDriverName = text(driverName);
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  const DWORD resolution[2] = {dpiX, dpiY};
  // The table is stored as plain records of 28 bytes, so two papers take 56 and the driver gets
  // the count back by dividing. The resolution is written only if the table was.
  const bool stored = setData(printer, kDoublePapers, REG_BINARY, papers.data(), papers.size() * sizeof(DoublePaper)) ==
                          ERROR_SUCCESS &&
                      setData(printer, kDoubleResolution, REG_BINARY, resolution, sizeof resolution) == ERROR_SUCCESS;
  ClosePrinter(printer);
  return stored;
}

bool SetDoublePapers(const std::string& printer, const std::vector<DoublePaper>& papers, DWORD dpiX, DWORD dpiY) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(text(printer), &handle, nullptr)) return false;
  const DWORD resolution[2] = {dpiX, dpiY};
  const bool stored = setData(handle, kDoublePapers, REG_BINARY, papers.data(), papers.size() * sizeof(DoublePaper)) ==
                          ERROR_SUCCESS &&
                      setData(handle, kDoubleResolution, REG_BINARY, resolution, sizeof resolution) == ERROR_SUCCESS;
  ClosePrinter(handle);
  return stored;
}

bool SetPrinterNumber(const std::string& printer, const char* value, DWORD number) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(text(printer), &handle, nullptr)) return false;
  const bool stored = setData(handle, value, REG_DWORD, &number, sizeof number) == ERROR_SUCCESS;
  ClosePrinter(handle);
  return stored;
}

}  // namespace ui::testing
