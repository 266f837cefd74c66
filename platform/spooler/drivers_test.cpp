// Printer drivers of the spooler: the driver directory, a recorded driver
// as a printer's driver, and the printer's levels 2 and 4.
#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

LPSTR text(const char* value) { return const_cast<LPSTR>(value); }

HANDLE addPrinter(const char* name, const char* driver) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = text(name);
  info.pPortName = text("LPT1:");
  info.pDriverName = text(driver);
  return AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

TEST(SpoolerDrivers, TheDriverDirectoryIsOneFolderOfTheRoot) {
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryA(nullptr, text("Windows NT x86"), 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<char> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  EXPECT_STREQ(buffer.data(), "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86");
  EXPECT_FALSE(GetPrinterDriverDirectoryA(nullptr, text("Windows 4.0"), 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
  EXPECT_FALSE(GetPrinterDriverDirectoryA(nullptr, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST(SpoolerDrivers, APrintersDriverAnswersItsFilesInTheDriverFolder) {
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text("Test Driver");
  driver.pDriverPath = text("C:\\Program Files\\PNQT\\PNQTDR5C.dll");
  driver.pDataFile = text("C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\PNQTDR5C.dll");
  driver.pConfigFile = text("PNQTUI5C.dll");
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  HANDLE printer = addPrinter("Driven", "Test Driver");
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverA(printer, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverA(printer, nullptr, 2, buffer.data(), needed, &needed));
  const auto* info = reinterpret_cast<const DRIVER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(info->pName, "Test Driver");
  EXPECT_STREQ(info->pDriverPath, "C:\\Program Files\\PNQT\\PNQTDR5C.dll");
  EXPECT_STREQ(info->pDataFile, "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\PNQTDR5C.dll");
  EXPECT_STREQ(info->pConfigFile, "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\PNQTUI5C.dll");
  ClosePrinter(printer);

  HANDLE orphan = addPrinter("Orphan", "Unknown Driver");
  EXPECT_FALSE(GetPrinterDriverA(orphan, nullptr, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  ClosePrinter(orphan);

  driver.pDriverPath = nullptr;
  EXPECT_FALSE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SpoolerDrivers, ADriverIsDeletedOnlyOnceNoPrinterUsesItAndItsDependentFilesAreKept) {
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text("Removable Driver");
  driver.pDriverPath = text("RDRV.DLL");
  driver.pConfigFile = text("RDRVUI.DLL");
  driver.pDependentFiles = text("RDRVRES.DLL\0C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\RDRV.HLP\0");
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  const std::string key =
      "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\"
      "Removable Driver";
  char files[64] = {};
  DWORD size = sizeof files;
  DWORD type = 0;
  HKEY driverKey = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &driverKey), ERROR_SUCCESS);
  ASSERT_EQ(RegQueryValueExA(driverKey, "Dependent Files", nullptr, &type, reinterpret_cast<LPBYTE>(files), &size),
            ERROR_SUCCESS);
  RegCloseKey(driverKey);
  EXPECT_EQ(type, REG_MULTI_SZ);
  EXPECT_EQ(std::string(files, size), std::string("RDRVRES.DLL\0RDRV.HLP\0\0", 22));

  HANDLE printer = addPrinter("Uses It", "Removable Driver");
  ASSERT_NE(printer, nullptr);
  EXPECT_FALSE(DeletePrinterDriverA(nullptr, nullptr, text("Removable Driver")));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  EXPECT_TRUE(DeletePrinterDriverA(nullptr, text("Windows NT x86"), text("removable driver")));
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &driverKey), ERROR_SUCCESS);
  EXPECT_FALSE(DeletePrinterDriverA(nullptr, nullptr, text("Removable Driver")));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_FALSE(DeletePrinterDriverA(nullptr, text("Windows 4.0"), text("Removable Driver")));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
}

TEST(SpoolerDrivers, APrintProcessorIsForgottenOnceAndThenUnknown) {
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, text("rproc.dll"), text("Removable Processor")));
  EXPECT_TRUE(DeletePrintProcessorA(nullptr, nullptr, text("Removable Processor")));
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 1);
  ASSERT_TRUE(EnumPrintProcessorsA(nullptr, nullptr, 1, buffer.data(), needed, &needed, &returned));
  for (DWORD i = 0; i < returned; ++i)
    EXPECT_STRNE(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())[i].pName, "Removable Processor");
  EXPECT_FALSE(DeletePrintProcessorA(nullptr, nullptr, text("Removable Processor")));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR);
}

TEST(SpoolerDrivers, PrinterLevelsTwoAndFourNameThePrinterAndItsPort) {
  HANDLE printer = addPrinter("Levels", "Any");
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterA(printer, 4, nullptr, 0, &needed));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterA(printer, 4, buffer.data(), needed, &needed));
  EXPECT_STREQ(reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data())->pPrinterName, "Levels");
  EXPECT_FALSE(GetPrinterA(printer, 2, buffer.data(), needed, &needed));
  buffer.resize(needed);
  ASSERT_TRUE(GetPrinterA(printer, 2, buffer.data(), needed, &needed));
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(info->pPortName, "LPT1:");
  EXPECT_STREQ(info->pDriverName, "Any");
  EXPECT_FALSE(GetPrinterA(printer, 3, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ClosePrinter(printer);
  EXPECT_FALSE(GetPrinterA(nullptr, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The events the test interface library recorded, one line each.
std::vector<std::string> driverEvents() {
  std::ifstream in(platform::rootPath() + "/driverevents.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string programFolderFile(const char* file) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text = path;
  return text.substr(0, text.find_last_of('\\') + 1) + file;
}

TEST(SpoolerDrivers, TheDriversInterfaceLibraryHearsOfItsDriverAndPrinters) {
  const std::string library = programFolderFile("PNQTtevt.dll");
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text("Evented");
  driver.pDriverPath = text("PNQTDR5C.dll");
  driver.pConfigFile = const_cast<LPSTR>(library.c_str());
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  HANDLE printer = addPrinter("Heard", "Evented");
  ASSERT_NE(printer, nullptr);
  HANDLE plain = addPrinter("Unheard", "Any");
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  ASSERT_TRUE(DeletePrinter(plain));
  ClosePrinter(plain);
  EXPECT_EQ(driverEvents(), (std::vector<std::string>{"driver Evented 1 2", "printer Heard 3", "printer Heard 4"}));
}

TEST(SpoolerDrivers, APrinterItsDriverRefusesIsNotKept) {
  const std::string library = programFolderFile("PNQTtevt.dll");
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text("Evented");
  driver.pDriverPath = text("PNQTDR5C.dll");
  driver.pConfigFile = const_cast<LPSTR>(library.c_str());
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  platform::setRootSetting("refuseprinter", "Refused");
  EXPECT_EQ(addPrinter("Refused", "Evented"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  HANDLE probe = nullptr;
  EXPECT_FALSE(OpenPrinterA(text("Refused"), &probe, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  // The name is free again.
  platform::setRootSetting("refuseprinter", "");
  HANDLE printer = addPrinter("Refused", "Evented");
  ASSERT_NE(printer, nullptr);
  ClosePrinter(printer);
}

TEST(SpoolerDrivers, SetPrinterLevelTwoChangesTheProcessorAndDatatype) {
  HANDLE printer = addPrinter("Processed", "Any");
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterA(printer, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(info->pPrintProcessor, "WinPrint");
  info->pPrintProcessor = text("Own Print Processor");
  info->pDatatype = text("QEMF");
  EXPECT_FALSE(SetPrinterA(printer, 3, buffer.data(), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ASSERT_TRUE(SetPrinterA(printer, 2, buffer.data(), 0));
  std::vector<BYTE> after(needed + 64);
  ASSERT_TRUE(GetPrinterA(printer, 2, after.data(), static_cast<DWORD>(after.size()), &needed));
  const auto* changed = reinterpret_cast<const PRINTER_INFO_2A*>(after.data());
  EXPECT_STREQ(changed->pPrintProcessor, "Own Print Processor");
  EXPECT_STREQ(changed->pDatatype, "QEMF");
  EXPECT_STREQ(changed->pPortName, "LPT1:");
  EXPECT_STREQ(changed->pPrinterName, "Processed");
  ClosePrinter(printer);

  // A handle for printing only may not change the printer.
  HANDLE user = nullptr;
  ASSERT_TRUE(OpenPrinterA(text("Processed"), &user, nullptr));
  EXPECT_FALSE(SetPrinterA(user, 2, after.data(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ClosePrinter(user);
}

// The printer's own settings: a devmode set with level 2 comes back whole
// (public and driver's part, as its sizes state), a later change without
// one keeps it, and one too small to state its sizes is refused.
TEST(SpoolerDrivers, APrintersOwnSettingsAreKeptWholeUntilReplaced) {
  HANDLE printer = addPrinter("Settled", "Any");
  ASSERT_NE(printer, nullptr);
  auto level2 = [&] {
    DWORD needed = 0;
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetPrinterA(printer, 2, buffer.data(), needed, &needed)) << GetLastError();
    return buffer;
  };
  std::vector<BYTE> before = level2();
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2A*>(before.data())->pDevMode, nullptr);
  // A narrow record of 156 public and 36 private bytes, each byte its
  // offset: kept in the driver's wide form, it comes back as it was.
  constexpr std::size_t kSizesAt = offsetof(DEVMODEA, dmSize);
  std::vector<BYTE> devmode(192 + 8);
  for (std::size_t i = 0; i < devmode.size(); ++i) devmode[i] = static_cast<BYTE>(i);
  const WORD sizes[2] = {156, 36};
  std::memcpy(devmode.data() + kSizesAt, sizes, sizeof sizes);
  auto* info = reinterpret_cast<PRINTER_INFO_2A*>(before.data());
  info->pDevMode = reinterpret_cast<DEVMODEA*>(devmode.data());
  ASSERT_TRUE(SetPrinterA(printer, 2, before.data(), 0)) << GetLastError();

  std::vector<BYTE> after = level2();
  auto* kept = reinterpret_cast<PRINTER_INFO_2A*>(after.data());
  ASSERT_NE(kept->pDevMode, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kept->pDevMode) % 8, 0u);
  const auto* bytes = reinterpret_cast<const BYTE*>(kept->pDevMode);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 192), std::vector<BYTE>(devmode.begin(), devmode.begin() + 192));
  EXPECT_EQ(after.size(), static_cast<std::size_t>(bytes + 192 - after.data()));
  EXPECT_STREQ(kept->pPrinterName, "Settled");

  kept->pDevMode = nullptr;
  kept->pComment = text("Second floor");
  ASSERT_TRUE(SetPrinterA(printer, 2, after.data(), 0));
  std::vector<BYTE> again = level2();
  const auto* still = reinterpret_cast<const PRINTER_INFO_2A*>(again.data());
  EXPECT_STREQ(still->pComment, "Second floor");
  ASSERT_NE(still->pDevMode, nullptr);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(still->pDevMode)[191], 191);

  const WORD tiny[2] = {40, 0};
  std::memcpy(devmode.data() + kSizesAt, tiny, sizeof tiny);
  info = reinterpret_cast<PRINTER_INFO_2A*>(again.data());
  info->pDevMode = reinterpret_cast<DEVMODEA*>(devmode.data());
  EXPECT_FALSE(SetPrinterA(printer, 2, again.data(), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ClosePrinter(printer);
}

TEST(SpoolerDrivers, TheDefaultPrinterIsOneOfThePrintersAndGoesWithIt) {
  char name[64] = {};
  DWORD size = sizeof name;
  EXPECT_FALSE(GetDefaultPrinterA(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetDefaultPrinterA("Nowhere"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  HANDLE printer = addPrinter("Favourite", "Any");
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(SetDefaultPrinterA("favourite"));
  size = 3;
  EXPECT_FALSE(GetDefaultPrinterA(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(GetDefaultPrinterA(name, &size));
  EXPECT_STREQ(name, "Favourite");
  ASSERT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  size = sizeof name;
  EXPECT_FALSE(GetDefaultPrinterA(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(SpoolerDrivers, PrinterDataOfANamedKeyStaysApartFromThePlainData) {
  HANDLE printer = addPrinter("Keyed", "Any");
  ASSERT_NE(printer, nullptr);
  DWORD value = 5;
  EXPECT_EQ(SetPrinterDataExA(printer, "DsDriver", "printColor", REG_BINARY, reinterpret_cast<LPBYTE>(&value), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(SetPrinterDataExA(printer, "Ds\\Driver", "x", REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetPrinterDataExA(printer, "", "x", REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4),
            ERROR_INVALID_PARAMETER);
  DWORD type = 0;
  DWORD read = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataExA(printer, "DsDriver", "printColor", &type, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_NE(
      GetPrinterDataA(printer, const_cast<LPSTR>("printColor"), &type, reinterpret_cast<LPBYTE>(&read), 4, &needed),
      ERROR_SUCCESS);
  EXPECT_EQ(GetPrinterDataExA(printer, "Other", "printColor", &type, reinterpret_cast<LPBYTE>(&read), 4, &needed),
            ERROR_FILE_NOT_FOUND);
  ClosePrinter(printer);
}

}  // namespace
