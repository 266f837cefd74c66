/*
 * Plants in the root's registry, file system and spooler the state the uninstaller's tests start
 * from, and reads it back for their checks. InstallModel and InstallOtherProduct write the driver
 * files first, then register the driver that names them, then add printers and registry entries.
 * Both raise the same SharedDLLs counts, which add up over the calls. InstallHeldInfProgram
 * rewrites the INF that InstallModel wrote, so it has to come after it. An ASSERT leaves just the
 * function it stands in, so a caller carries on after a helper has failed.
 */
#include "driver/uninstall/testing/ModelInstallation.h"

#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <sstream>

namespace uninstall::testing {
namespace {

LPSTR text(const char* value) { return const_cast<LPSTR>(value); }

constexpr const char* kDriversKey =
    "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\";
// The USB class of composite devices.
constexpr GUID kUsbClass = {0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr const char* kSharedDlls = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Creates each level of the path in turn, since CreateDirectoryA makes just the last one. A level
// that exists already makes the call fail, which is ignored.
void makeFolders(const std::string& path) {
  std::string partial;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '\\')) {
    partial += part;
    // For "C:\a\b" the steps are "C:", "C:\a" and "C:\a\b"; the drive is two characters long and
    // is skipped.
    if (partial.size() > 2) CreateDirectoryA(partial.c_str(), nullptr);
    partial += '\\';
  }
}

std::string special(int folder) {
  char path[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, path, folder, TRUE);
  return path;
}

// `dependents` is a multi-string with embedded null characters, so it travels as a std::string
// with its own length and not as a C string.
void addDriver(const char* name, const char* driverFile, const std::string& dependents, const char* inf) {
  std::string list = dependents;
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = text(name);
  driver.pDriverPath = text(driverFile);
  driver.pDataFile = text("PNQTRES.DLL");
  driver.pConfigFile = text("PNQTUI.DLL");
  driver.pHelpFile = text("pnqtuser.chm");
  driver.pDependentFiles = list.data();
  ASSERT_TRUE(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  // DRIVER_INFO_3 has no field for the INF, so its name is written into the driver's key by hand.
  if (inf) SetText(HKEY_LOCAL_MACHINE, std::string(kDriversKey) + "Version-3\\" + name, "InfPath", inf);
}

void addPrinter(const std::string& name, const char* driver) {
  PRINTER_INFO_2A info{};
  std::string printer = name;
  info.pPrinterName = printer.data();
  info.pPortName = text("LPT1:");
  info.pDriverName = text(driver);
  info.pDatatype = text("RAW");
  HANDLE handle = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(handle, nullptr) << name;
  ClosePrinter(handle);
}

// One more user of a shared file, as an installer counts it.
void shareCount(const std::string& path, DWORD users) {
  // The default of 0 matters: with the 0xFFFFFFFF that ValueNumber otherwise returns, a first
  // count of one would wrap to 0.
  const DWORD count = ValueNumber(HKEY_LOCAL_MACHINE, kSharedDlls, path, 0);
  SetNumber(HKEY_LOCAL_MACHINE, kSharedDlls, path, count + users);
}

}  // namespace

std::string systemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  return folder;
}
std::string windowsFolder() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return folder;
}
// The driver and processor folders end in a backslash and the other folders do not, so callers add
// one only to the others.
std::string driverFolder() { return systemFolder() + "\\spool\\drivers\\w32x86\\3\\"; }
std::string processorFolder() { return systemFolder() + "\\spool\\prtprocs\\w32x86\\"; }
std::string modelProgramFolder() { return "C:\\Program Files\\Nuvela K470"; }
std::string programsFolder() { return special(CSIDL_COMMON_PROGRAMS); }
std::string desktopFolder() { return special(CSIDL_COMMON_DESKTOPDIRECTORY); }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool KeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The two marker strings tell a missing key from a value that is absent or does not fit the
// buffer.
std::string ValueText(HKEY root, const std::string& path, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char value[1024] = {};
  // Registry strings may be stored without a terminator. Holding back one byte of the zeroed
  // buffer keeps the text terminated; a value over 1023 bytes fails to read and counts as absent.
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<none>";
}

// The value's type is not looked at. One longer than four bytes fails to read and gives `missing`.
DWORD ValueNumber(HKEY root, const std::string& path, const std::string& name, DWORD missing) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return missing;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? value : missing;
}

void SetText(HKEY root, const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS)
      << path;
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void SetNumber(HKEY root, const std::string& path, const std::string& name, DWORD number) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS)
      << path;
  RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
}

// Inside this namespace the name hides the Win32 function, hence the `::` on the inner call. The
// path needs a folder part: for "C:\a\b.txt" the folders up to "C:\a" are made first. An existing
// file is replaced.
void WriteFile(const std::string& path, const std::string& contents) {
  makeFolders(path.substr(0, path.rfind('\\')));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  ::WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
  CloseHandle(file);
}

// The event's name goes into the INF's command line, so that the program, in a process of its own,
// can wait on the event created here.
HANDLE InstallHeldInfProgram(const std::string& event) {
  EXPECT_TRUE(platform::registerProgram("pnqtclean.exe", platform::programFolder() + "/kernel_test_peer"));
  // Manual reset: once set it stays set, so a program that reaches its wait late still goes
  // through.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
  // Takes the place of InstallModel's oem7.inf, the file the driver's InfPath names. This text has
  // no [PreUninstallCheck] section, and its execute step is the waiting program.
  WriteFile(windowsFolder() + "\\inf\\oem7.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n"
            "[Uninstall]\r\nPreExecute=20000,%32768%\\Nuvela K470\\pnqtclean.exe wait-event " +
                event + " 20000\r\n[Strings]\r\nPrinter=\"Nuvela K470\"\r\n");
  return go;
}

void QueueJob(const std::string& printerName) {
  std::string name = printerName;
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(name.data(), &printer, nullptr)) << name;
  DOC_INFO_1A document{};
  std::string title = "waiting";
  document.pDocName = title.data();
  ASSERT_NE(StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&document)), 0u);
  DWORD written = 0;
  char data[] = "page";
  WritePrinter(printer, data, 4, &written);
  // Ending the document completes the job; closing the printer only gives back the handle, and the
  // job stays queued.
  EndDocPrinter(printer);
  ClosePrinter(printer);
}

void InstallModel(int printers) {
  // The driver's files: one without a dot, one shared with the system, one
  // with another product of the maker.
  for (const char* file : {"PNQTDRV.DLL", "PNQTUI.DLL", "PNQTRES.DLL", "PNQTLANG.DLL", "PNQTNODOT", "pnqtw2k.inf",
                           "pnqtw2k.in_", "pnqtuser.chm", "MSVCRT.DLL"})
    WriteFile(driverFolder() + file);
  // On top of InstallOtherProduct's counts this gives PNQTLANG.DLL 1 + 1 = 2 users and MSVCRT.DLL
  // 2 + 1 = 3, while PNQTNODOT has the model as its single user.
  for (const char* file : {"PNQTLANG.DLL", "PNQTNODOT", "MSVCRT.DLL"}) shareCount(driverFolder() + file, 1);
  WriteFile(systemFolder() + "\\pnqtINST.DLL");
  WriteFile(processorFolder() + "pnqtpp.dll");
  // pnqtpp.dll is listed as a dependent file though it lies in the print processor folder, not in
  // the driver folder.
  static const char kDependents[] = "PNQTUI.DLL\0PNQTRES.DLL\0PNQTLANG.DLL\0PNQTNODOT\0MSVCRT.DLL\0pnqtpp.dll\0";
  addDriver(kModel, "PNQTDRV.DLL", std::string(kDependents, sizeof kDependents), "oem7.inf");
  std::string processor = "Nuvela K470 Print Processor";
  // Takes a bare file name, which the spooler looks for in the print processor folder; the DLL was
  // written there above.
  ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, text("pnqtpp.dll"), processor.data()));

  WriteFile(windowsFolder() + "\\inf\\oem7.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n\r\n"
            "[PreUninstallCheck]\r\nIDS_QCTR_PROGRAM_ACTIVE,pnqtqctr.exe\r\nIDS_UNKNOWN_ACTIVE,pnqtother.exe\r\n\r\n"
            "[Uninstall]\r\nPreExecute=60000,%32768%\\Nuvela K470\\pnqtclean.exe -u\r\n\r\n"
            "[Strings]\r\nPrinter=\"Nuvela K470\"\r\n");
  WriteFile(windowsFolder() + "\\inf\\OEM7.PNF");
  // The device's nodes as Plug and Play made them at its first arrival.
  WriteFile(windowsFolder() + "\\inf\\pnqtcomp.inf");
  WriteFile(windowsFolder() + "\\inf\\other\\oem12.inf");
  WriteFile(windowsFolder() + "\\inf\\other\\OEM12.PNF");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\SetupX\\INF\\OEM Name",
          windowsFolder() + "\\inf\\other\\oem12.inf", "1");
  // A composite device with two interfaces (MI_00 and MI_01) and a printer node. Two nodes use the
  // oem12.inf planted above; input.inf and ntprint.inf come with Windows and are not written here.
  const struct {
    const char* instance;
    const char* id;
    const char* inf;
  } nodes[] = {{"USB\\VID_0C5D&PID_2F71\\5&2C1&0&1", "USB\\VID_0C5D&PID_2F71", "oem12.inf"},
               {"USB\\VID_0C5D&PID_2F71&MI_00\\6&1&0&0", "USB\\VID_0C5D&PID_2F71&MI_00", "oem12.inf"},
               {"USB\\VID_0C5D&PID_2F71&MI_01\\6&1&0&1", "USB\\VID_0C5D&PID_2F71&MI_01", "input.inf"},
               {"USBPRINT\\NUVELA_K47071FF\\7&1&0&0", "USBPRINT\\Nuvela_K47071FF", "ntprint.inf"}};
  for (const auto& node : nodes)
    ASSERT_EQ(platform::recordDeviceNode({node.instance, {node.id}, kUsbClass, node.inf}), ERROR_SUCCESS);

  WriteFile(modelProgramFolder() + "\\pnqtqctr.exe");
  WriteFile(modelProgramFolder() + "\\Data\\settings.dat");
  WriteFile(programsFolder() + "\\Nuvela K470\\Nuvela K470 Help.lnk");
  WriteFile(programsFolder() + "\\Nuvela K470\\Uninstall.lnk");
  WriteFile(desktopFolder() + "\\Nuvela K470.lnk");

  for (int i = 0; i < printers; ++i) {
    // With three printers the names are "Nuvela K470", "Nuvela K470 (Copy 2)" and "Nuvela K470
    // (Copy 3)"; no queue is called Copy 1.
    const std::string name = i == 0 ? kModel : std::string(kModel) + " (Copy " + std::to_string(i + 1) + ")";
    addPrinter(name, kModel);
    SetText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + name + "\\PrinterDriverData",
            "OriginalFriendlyName", name);
    SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\IJPrtSettings\\" + name, "Quality", 2);
    // Because of this subkey the queue's settings key cannot go with a plain RegDeleteKey, which
    // refuses a key that has subkeys.
    SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\IJPrtSettings\\" + name + "\\JSW", "Sound", 1);
    SetText(HKEY_LOCAL_MACHINE, "Software\\NuvelaInkjet\\CustomInstall", name, "1");
  }
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvela K470", "DisplayName",
          kModel);
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "YvqInstall",
          "C:\\WINDOWS\\yvqinst.exe Nuvela K470");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "pnqtCATS", "pnqtcats.exe");
  // The companion program deletes this entry itself when started with "-u", so it can outlast the
  // uninstaller's own process and a test has to wait for it.
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "pnqtlsnt", "pnqtlsnt.exe");
  // Both products keep settings under NuvelaInkjet and VUDDbgLogger, so an uninstall may take out
  // the model's subkeys but not those parents.
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\pnqt\\Status", "Interval", 5);
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\VUDDbgLogger\\pnqt", "Level", 1);
  SetText(HKEY_CURRENT_USER,
          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu\\Programs\\Nuvela K470",
          "Order", "1");
}

void InstallOtherProduct() {
  // Its own files, the one it shares with the model, and the system's
  // run-time library with its users.
  WriteFile(driverFolder() + "NK300DRV.DLL", "other");
  // Written with the default contents, as InstallModel writes these two files, so either order of
  // the calls leaves the same bytes.
  WriteFile(driverFolder() + "PNQTLANG.DLL");
  WriteFile(driverFolder() + "MSVCRT.DLL");
  shareCount(driverFolder() + "NK300DRV.DLL", 1);
  shareCount(driverFolder() + "PNQTLANG.DLL", 1);
  // Two users without the model: installing it makes three, and an uninstall that takes off one is
  // back at two, so the file has to stay.
  shareCount(driverFolder() + "MSVCRT.DLL", 2);
  // The explicit last null and the literal's own end the multi-string: 12 + 1 + 12 + 1 + 1 = 27
  // bytes, all counted by sizeof.
  static const char kDependents[] = "PNQTLANG.DLL\0NK300DRV.DLL\0";
  addDriver(kOtherDriver, "NK300DRV.DLL", std::string(kDependents, sizeof kDependents), nullptr);
  addPrinter("Nuvela K300", kOtherDriver);
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\IJPrtSettings\\Nuvela K300", "Quality", 1);
  for (const char* logger : {"Logger", "SystemCategories", "nk300", "nk300b"})
    SetNumber(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\NuvelaInkjet\\VUDDbgLogger\\") + logger, "Level", 1);
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvela K300", "DisplayName",
          "Nuvela K300");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "nk300", "nk300.exe");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "nk300", "nk300.exe -first");
  SetText(HKEY_CURRENT_USER,
          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu\\Programs\\Nuvela K300",
          "Order", "2");
  // "Nuvela K4700" begins with the model's whole name, so a search that compares just that prefix
  // would take this INF for the model's.
  WriteFile(windowsFolder() + "\\inf\\oem8.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n[Strings]\r\nPrinter=\"Nuvela K4700\"\r\n");
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\SetupX\\INF\\OEM Name",
          windowsFolder() + "\\inf\\oem8.inf", "1");
  // Same vendor id as the model's nodes but another product id: matching on VID_0C5D alone would
  // catch this device too.
  ASSERT_EQ(platform::recordDeviceNode(
                {"USB\\VID_0C5D&PID_1A00\\5&2C1&0&2", {"USB\\VID_0C5D&PID_1A00"}, kUsbClass, "oem8.inf"}),
            ERROR_SUCCESS);
  WriteFile("C:\\Program Files\\Other Maker\\tool.exe", "other");
  WriteFile(programsFolder() + "\\Nuvela K300\\Nuvela K300 Help.lnk", "other");
  WriteFile(desktopFolder() + "\\Nuvela K300.lnk", "other");
}

}  // namespace uninstall::testing
