#include "driver/testing/InterfacePrinter.h"

#include "driver/testing/DriverPrinter.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"

namespace driver::testing {

bool InstallInterfacePrinter(const std::string& printer, const std::string& port) {
  if (!InstallDriverPrinter(printer, port)) return false;
  const std::string program = ProgramFolder();
  const std::string driverPath = program + "PNQTDR5C.dll";
  const std::string configPath = program + "PNQTUI5C.dll";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kDriverName);
  driver.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
  driver.pConfigFile = const_cast<LPSTR>(configPath.c_str());
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return false;
  return CopyFileA((program + "PNQTPCFG.so").c_str(), (DriverFolder3() + "PNQTPCFG.so").c_str(), FALSE) != FALSE;
}

}  // namespace driver::testing
