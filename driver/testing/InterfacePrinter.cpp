/*
 * Builds a printer through the spooler's own calls and can then replace the settings it prints
 * with. Installation starts from the plain driver printer, registers the driver with both library
 * paths and copies one more library into the driver folder, stopping at the first step that fails.
 * The settings call opens a printer by name, so that printer must exist first.
 */
#include "driver/testing/InterfacePrinter.h"

#include "driver/testing/DriverPrinter.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"

#include <vector>

namespace driver::testing {

bool InstallInterfacePrinter(const std::string& printer, const std::string& port) {
  if (!InstallDriverPrinter(printer, port)) return false;
  const std::string program = ProgramFolder();
  const std::string driverPath = program + "PNQTDR5C.dll";
  const std::string configPath = program + "PNQTUI5C.dll";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kDriverName);
  // The structure only borrows these pointers, so both path strings must stay alive until
  // AddPrinterDriverA returns.
  driver.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
  driver.pConfigFile = const_cast<LPSTR>(configPath.c_str());
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  return CopyFileA((program + "PNQTPCFG.so").c_str(), (DriverFolder3() + "PNQTPCFG.so").c_str(), FALSE) != FALSE;
}

bool SetPrintersOwnSettings(const std::string& printer, const DriverDevmode& record) {
  DriverDevmode settings = record;
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, &access)) return false;
  DWORD needed = 0;
  GetPrinterA(handle, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed ? needed : 1);
  bool set = needed && GetPrinterA(handle, 2, info.data(), needed, &needed);
  if (set) {
    // The narrow call takes the narrow record.
    std::vector<BYTE> narrow = platform::spooler::narrowDevmode(&settings);
    // Only the devmode pointer is redirected; the other level 2 values go back as they were read.
    // `narrow` must outlive the SetPrinterA call.
    reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode = reinterpret_cast<DEVMODEA*>(narrow.data());
    set = SetPrinterA(handle, 2, info.data(), 0) != FALSE;
  }
  ClosePrinter(handle);
  return set;
}

}  // namespace driver::testing
