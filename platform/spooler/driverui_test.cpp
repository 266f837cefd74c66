// The calls that reach a printer driver's interface library, where there is
// none to reach: a driver without a configuration file, a configuration
// file without the entries, a printer that does not exist.
#include "platform/spooler/driverui.h"

#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LPSTR text(const char* value) { return const_cast<LPSTR>(value); }

HANDLE printerWithConfigFile(const char* printer, const char* driverName, const char* configFile) {
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text(driverName);
  driver.pDriverPath = text("PNQTDR5C.dll");
  driver.pConfigFile = const_cast<LPSTR>(configFile);
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver))) return nullptr;
  PRINTER_INFO_2A info{};
  info.pPrinterName = text(printer);
  info.pPortName = text("LPT1:");
  info.pDriverName = text(driverName);
  return AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

// A library of the program folder by its full Windows path.
std::string programLibrary(const char* name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

TEST(SpoolerDriverInterface, CallsWithoutAnInterfaceLibraryFail) {
  const std::string monitor = programLibrary("PNQTtmon.dll");
  struct Case {
    const char* printer;
    const char* configFile;
    DWORD error;
  };
  const Case cases[] = {
      {"No Config", nullptr, ERROR_UNKNOWN_PRINTER_DRIVER},
      // The test monitor is a library, but no printer driver's.
      {"Wrong Config", monitor.c_str(), ERROR_UNKNOWN_PRINTER_DRIVER},
      {"Missing Config", "C:\\nowhere\\PNQTnone.dll", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    HANDLE printer = printerWithConfigFile(c.printer, c.printer, c.configFile);
    ASSERT_NE(printer, nullptr) << c.printer;
    SetLastError(0);
    EXPECT_EQ(DocumentPropertiesA(nullptr, printer, text(c.printer), nullptr, nullptr, 0), -1) << c.printer;
    EXPECT_EQ(GetLastError(), c.error) << c.printer;
    SetLastError(0);
    EXPECT_FALSE(PrinterProperties(nullptr, printer)) << c.printer;
    EXPECT_EQ(GetLastError(), c.error) << c.printer;
    SetLastError(0);
    EXPECT_EQ(DeviceCapabilitiesA(c.printer, "LPT1:", 18, nullptr, nullptr), -1) << c.printer;
    EXPECT_EQ(GetLastError(), c.error) << c.printer;
    ClosePrinter(printer);
  }
  EXPECT_EQ(DeviceCapabilitiesA("Nobody", "LPT1:", 18, nullptr, nullptr), -1);
  EXPECT_EQ(DocumentPropertiesA(nullptr, nullptr, text("Nobody"), nullptr, nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(PrinterProperties(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
