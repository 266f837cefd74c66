// End to end: a printer of the driver added through the spooler, which has
// the interface library PNQTUI5C install it; the installation starts the
// communication server program PNQTcoms with "-install" and "-addMonitor",
// which install the server and the port monitor in the fresh root.
#include "driver/testing/DriverPrinter.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "server/testing/ComTestSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace com_testing;

// The driver is registered under this title, and the expected print processor name is the title
// plus a suffix, so the checks below follow from this one string.
constexpr const char* kModelTitle = "DV Sablequist R7430";
constexpr const char* kMonitorName = "PNQT Model 1 Port";

// Asks for the size first, then for the list. The names are copied out because the pointers in the
// entries lead into the local buffer.
std::vector<std::string> spoolerMonitors() {
  DWORD needed = 0, returned = 0;
  EnumMonitorsA(nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  // A failure gives one entry that matches no monitor, so the caller's search fails instead of
  // passing unnoticed.
  if (!EnumMonitorsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return {"<failed>"};
  const auto* list = reinterpret_cast<const MONITOR_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) names.push_back(list[i].pName);
  return names;
}

// The two failures have different texts, so a failed comparison shows whether the key or only the
// value was absent.
std::string machineText(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char text[512] = {};
  // Holding back one byte keeps the text terminated even if the value was stored without its zero.
  // A value that does not fit counts as "<no value>".
  DWORD size = sizeof text - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// Reads through the caller's handle and leaves it open; the caller still has to close it.
std::string printerData(HANDLE printer, const char* name) {
  char text[512] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataA(printer, const_cast<LPSTR>(name), &type, reinterpret_cast<LPBYTE>(text), sizeof text - 1,
                      &needed) != ERROR_SUCCESS)
    return "<no value>";
  return text;
}

TEST(PrinterInstallation, AddingAPrinterInstallsTheServerTheMonitorAndTheDriversPrintProcessor) {
  ASSERT_TRUE(makeMachineKeys());
  ASSERT_TRUE(writeLocalizationFile());
  ASSERT_TRUE(useUsbTransport());
  platform::setRootSetting("messagebox", "ok");
  const std::string program = driver::testing::ProgramFolder();
  const std::string folder = driver::testing::DriverFolder3();
  // The whole installation runs inside AddPrinterA below, so these libraries, the options and the
  // driver must all be in place before that call.
  ASSERT_TRUE(CopyFileA((program + "wxhdcfg.so").c_str(), (folder + "PNQTcfg.so").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((program + "PNQTPCFG.so").c_str(), (folder + "PNQTPCFG.so").c_str(), FALSE));
  // No status program: it is not part of this system.
  char system[MAX_PATH] = {};
  // The options file lies in the system directory and carries the driver's prefix in its name.
  // Both options have to be "0": either one left unset would start the status program.
  GetSystemDirectoryA(system, sizeof system);
  const std::string options = std::string(system) + "\\PNQTPLC.INI";
  WritePrivateProfileStringA("Options", "PostInstallDialogs", "0", options.c_str());
  WritePrivateProfileStringA("Options", "DesktopIcon", "0", options.c_str());

  // The driver structure only points into these two strings, so they are named variables that
  // outlive the AddPrinterDriverA call.
  const std::string renderer = program + "PNQTDR5C.dll";
  const std::string interface = program + "PNQTUI5C.dll";
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<LPSTR>(kModelTitle);
  driver.pDriverPath = const_cast<LPSTR>(renderer.c_str());
  // This entry makes the test end to end: it names the library that the spooler calls when a
  // printer is added.
  driver.pConfigFile = const_cast<LPSTR>(interface.c_str());
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));

  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>("Installed");
  info.pPortName = const_cast<LPSTR>("USB004");
  info.pDriverName = const_cast<LPSTR>(kModelTitle);
  // Deliberately not the driver's own processor: the check of the printer's key below then proves
  // that the installation replaced it.
  info.pPrintProcessor = const_cast<LPSTR>("WinPrint");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr) << GetLastError();

  EXPECT_EQ(printerData(printer, "Printer Prefix"), "PNQT");
  EXPECT_EQ(printerData(printer, "OriginalFriendlyName"), "OFN1");
  const std::string printerKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Installed";
  EXPECT_EQ(machineText(printerKey, "Print Processor"), std::string(kModelTitle) + " Print Processor");
  EXPECT_EQ(machineText(printerKey, "Datatype"), "QEMF");
  EXPECT_EQ(machineText("SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\" +
                            std::string(kModelTitle) + " Print Processor",
                        "Driver"),
            "qemfproc.dll");
  // Only the presence of the service key counts here; the path itself is not compared.
  EXPECT_NE(machineText("SYSTEM\\CurrentControlSet\\Services\\pnqt_device", "ImagePath"), "<no key>")
      << "the server was installed";
  const std::vector<std::string> monitors = spoolerMonitors();
  EXPECT_NE(std::find(monitors.begin(), monitors.end(), kMonitorName), monitors.end()) << "the monitor was added";

  // Taken down in reverse order: first the printer that uses the port monitor, then the server
  // through its own program, whose exit code must be 0, and the spooler last.
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  EXPECT_EQ(runProgram("PNQTcoms -uninstall"), 0u);
  EXPECT_TRUE(platform::spooler::stopSpooler(60000));
}

}  // namespace
