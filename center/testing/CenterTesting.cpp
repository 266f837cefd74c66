#include "center/testing/CenterTesting.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"

#include <cstring>

namespace center::testing {
namespace {

// The folder of the program's modules: the layer's libraries' folder (a
// test program in a folder of its own finds the modules there too).
std::string programFolder() {
  std::string folder;
  if (platform::toWindowsPath(platform::programFolder(), folder) != ERROR_SUCCESS) return std::string();
  return folder.empty() || folder.back() == '\\' ? folder : folder + '\\';
}

LPSTR text(const std::string& value) { return const_cast<LPSTR>(value.c_str()); }

// Makes every missing folder of a Windows path.
bool makeFolders(const std::string& folder) {
  for (std::size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

std::string systemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  return folder;
}

std::string driverFolder() { return systemFolder() + "\\spool\\drivers\\w32x86\\3"; }

bool installModule(const std::string& file, const std::string& folder) {
  return makeFolders(folder) && CopyFileA((programFolder() + file).c_str(), (folder + "\\" + file).c_str(), FALSE);
}

bool installConfigLibrary() { return installModule("pnqtcfg.so", systemFolder()); }

bool installSerialNumberLibrary() { return installModule("pnqtCOMx.so", driverFolder()); }

bool addPrinter(const std::string& printer, const std::string& driver) {
  const std::string library = programFolder() + "pnqttdrv.dll";
  DRIVER_INFO_3A info{};
  info.cVersion = 3;
  info.pName = text(driver);
  info.pDriverPath = text(library);
  info.pConfigFile = text(library);
  if (!AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return false;
  const std::string port = "LPT1:";
  PRINTER_INFO_2A record{};
  record.pPrinterName = text(printer);
  record.pPortName = text(port);
  record.pDriverName = text(driver);
  HANDLE handle = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&record));
  if (!handle) return false;
  ClosePrinter(handle);
  return true;
}

}  // namespace center::testing
