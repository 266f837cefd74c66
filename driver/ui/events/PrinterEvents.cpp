// The printer and driver events. A failing registry write, folder or program
// start does not stop the installation; only the checks that make a system
// unsuitable delete the printer and answer FALSE.
#include "driver/ui/events/PrinterEvents.h"

#include "driver/common/DriverDevmode.h"
#include "driver/ui/events/EventsServices.h"
#include "driver/ui/events/InstallPrograms.h"
#include "driver/ui/events/ModelSettings.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstring>

namespace driver::ui {
namespace {

constexpr const char* kPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kSessionManagerKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kDriversKey =
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\";
// The registry's limit of a key name.
constexpr std::size_t kMaxKeyName = 255;
constexpr DWORD DSPRINT_UPDATE = 0x00000002;

struct PRINTER_INFO_7A {
  LPSTR pszObjectGUID;
  DWORD dwAction;
};

std::string narrow(LPCWSTR text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
  return out;
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string afterLastBackslash(const std::string& text) {
  const std::size_t at = text.rfind('\\');
  return at == std::string::npos ? text : text.substr(at + 1);
}

std::string systemDirectory() {
  char directory[MAX_PATH] = {};
  GetSystemDirectoryA(directory, sizeof directory);
  return directory;
}

std::string windowsDirectory() {
  char directory[MAX_PATH] = {};
  GetWindowsDirectoryA(directory, sizeof directory);
  return directory;
}

// A key created (or opened) with the default access list: the keys of the
// installation are no one else's to change.
bool createKey(const std::string& path, const char* keyClass, ScopedKey& key) {
  return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, const_cast<LPSTR>(keyClass), REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, key.out(), nullptr) == ERROR_SUCCESS;
}

void setText(HKEY key, const char* name, const std::string& value) {
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

void setDword(HKEY key, const char* name, DWORD value) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void setPrinterText(HANDLE printer, const char* name, const std::string& value) {
  SetPrinterDataA(printer, const_cast<LPSTR>(name), REG_SZ, reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())),
                  static_cast<DWORD>(value.size() + 1));
}

std::vector<BYTE> readValue(HKEY key, const char* name, DWORD* type = nullptr) {
  DWORD size = 0;
  if (!key || RegQueryValueExA(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {};
  std::vector<BYTE> value(size);
  if (RegQueryValueExA(key, name, nullptr, type, value.data(), &size) != ERROR_SUCCESS) return {};
  value.resize(size);
  return value;
}

struct PrinterHandle {
  HANDLE handle = nullptr;
  ~PrinterHandle() {
    if (handle) ClosePrinter(handle);
  }
};

// What the installation works with.
struct Installation {
  HANDLE printer = nullptr;
  std::string printerName;  // cut at its last comma
  std::string lastPart;     // after its last backslash
  std::string prefix;
  ModelNames names;
  std::string driverFiles;
  std::string systemDir;
  HMODULE resources = nullptr;
  DriverDevmode devmode{};
  bool custom = false;
  bool restart = false;
  bool postInstallDialogs = true;

  std::string path(const char* file) const { return driverFiles + prefix + file; }
};

void showMessage(UINT caption, UINT text, UINT style = MB_OK | MB_ICONHAND | MB_SYSTEMMODAL) {
  const std::string captionText = LibraryString(caption);
  const std::string messageText = LibraryString(text);
  MessageBoxA(nullptr, messageText.c_str(), captionText.c_str(), style);
}

// Refuses the system: the message, the printer deleted, FALSE.
BOOL refuse(Installation& install, UINT caption, UINT text) {
  showMessage(caption, text);
  DeletePrinter(install.printer);
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

// "CustomInstall": 1 or 3 under the model title marks an installation run by
// the suite's installer, consumed here.
bool takeCustomInstallMark(const Installation& install) {
  ScopedKey key;
  OpenMachineKey(install.names.registryRoot + "\\CustomInstall", KEY_ALL_ACCESS, key);
  DWORD mark = 0;
  const std::string name = install.names.title();
  if (!ReadDword(key.get(), name.c_str(), mark) || (mark != 1 && mark != 3)) return false;
  setDword(key.get(), name.c_str(), 0);
  return true;
}

bool checkSystem(Installation& install, BOOL& answer) {
  ScopedKey printers;
  OpenMachineKey(kPrintersKey, KEY_ALL_ACCESS, printers);
  if (!printers.get()) {
    answer = refuse(install, 1184, 1183);
    return false;
  }
  ScopedKey runOnce;
  OpenMachineKey(kRunOnceKey, KEY_READ, runOnce);
  if (runOnce.get() &&
      RegQueryValueExA(runOnce.get(), "CorvexaUninstallRan", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    answer = refuse(install, 1173, 1257);
    return false;
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) && version.dwMajorVersion < 5) {
    answer = refuse(install, 1247, 1248);
    return false;
  }
  return true;
}

std::vector<std::u16string> pendingRenames() {
  ScopedKey key;
  OpenMachineKey(kSessionManagerKey, KEY_READ, key);
  const std::vector<BYTE> data = readValue(key.get(), "PendingFileRenameOperations");
  std::vector<std::u16string> list;
  std::u16string entry;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) {
      list.push_back(entry);
      entry.clear();
    } else {
      entry.push_back(c);
    }
  }
  if (!entry.empty()) list.push_back(entry);
  return list;
}

void writePrinterData(const Installation& install) {
  setPrinterText(install.printer, "Printer Prefix", install.prefix);
  setPrinterText(install.printer, "DORA PATH", install.prefix + "DORA.EXE");
  setPrinterText(install.printer, "DORA TITLE", install.prefix + "DORA - ");
  setPrinterText(install.printer, "DIRO PATH", install.prefix + "DIRO.EXE");
  setPrinterText(install.printer, "DIRO TITLE", "DIRO - ");
  setPrinterText(install.printer, "VersionFile", install.path("VER.INI"));
}

void createUninstallEntry(const Installation& install) {
  ScopedKey key;
  if (!createKey(std::string(kUninstallKey) + "\\" + install.names.title(), "Uninstall", key)) {
    MessageBoxA(nullptr, "blah", "", MB_OK);
    return;
  }
  setText(key.get(), "DisplayName", install.names.title());
  setText(key.get(), "UninstallString", install.path("UNST.EXE"));
  setText(key.get(), "DisplayIcon", install.path("UNST.EXE"));
}

void createSuppliesKey(const Installation& install) {
  char name[256] = {};
  if (LoadStringA(install.resources, 30006, name, sizeof name) <= 0) return;
  ScopedKey key;
  if (!createKey(std::string(name) + install.names.title(), "Supplies", key)) return;
  setDword(key.get(), "LowInkAlert", 10);
  setDword(key.get(), "LowInkWarning", 25);
  setDword(key.get(), "LowInkWarning2", 15);
  setText(key.get(), "ServiceTagNumber", "");
}

// The printer's attributes keep what the spooler set and gain bidirectional
// communication.
void enableBidi(const Installation& install) {
  ScopedKey key;
  OpenMachineKey(std::string(kPrintersKey) + "\\" + install.lastPart, KEY_ALL_ACCESS, key);
  if (!key.get()) return;
  DWORD attributes = 0;
  ReadDword(key.get(), "Attributes", attributes);
  setDword(key.get(), "Attributes", attributes | PRINTER_ATTRIBUTE_ENABLE_BIDI);
}

std::string statusArguments(const Installation& install, int mode) {
  return "/F=" + install.lastPart + " /T=" + std::to_string(mode);
}

void startStatusProgram(const Installation& install) {
  int mode = 0;
  if (install.postInstallDialogs) mode = 400;
  else if (ReadInstallOption(install.prefix, "DesktopIcon", true)) mode = 401;
  if (mode == 0) return;
  if (FindWindowA(nullptr, ("DIRO - " + install.lastPart).c_str())) return;
  RunProgram(install.path("DIRO.EXE"), statusArguments(install, mode), false);
}

void writeEdgeDetect(const Installation& install) {
  if (install.devmode.dmEdgeDetectCap == 0) return;
  ScopedKey key;
  OpenMachineKey(install.names.registryRoot + "\\" + install.names.title(), KEY_SET_VALUE, key);
  if (!key.get()) return;
  const DWORD value = install.devmode.dmEdgeDetectCap;
  if (RegSetValueExA(key.get(), "Edge Detect", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) !=
      ERROR_SUCCESS)
    MessageBoxA(nullptr, "oops", "PrinterEventInitialize", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

void writeRestartEntry(const Installation& install) {
  ScopedKey key;
  if (!createKey(kRunOnceKey, "RUN", key)) return;
  setText(key.get(), "YvqInstall",
          install.driverFiles + "yvqgo.exe " + install.path("DIRO.EXE") + " " + statusArguments(install, 400));
}

// The printer prints through the driver's print processor, which replays
// the page journal; a printer that names no processor keeps none.
void setDriverPrintProcessor(const Installation& install) {
  DWORD needed = 0;
  GetPrinterA(install.printer, 2, nullptr, 0, &needed);
  if (needed == 0) return;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterA(install.printer, 2, buffer.data(), needed, &needed)) return;
  auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
  if (!info->pPrintProcessor || !*info->pPrintProcessor) return;
  std::string processor = install.names.title() + " Print Processor";
  // The processor that replays the page journal, recorded under the driver's
  // name once for all its printers.
  AddPrintProcessorA(nullptr, const_cast<LPSTR>("Windows NT x86"), const_cast<LPSTR>("qemfproc.dll"), processor.data());
  char datatype[] = "QEMF";
  info->pPrintProcessor = processor.data();
  info->pDatatype = datatype;
  SetPrinterA(install.printer, 2, buffer.data(), 0);
}

void installCommunicationServer(const Installation& install) {
  RunProgram(install.driverFiles + "wavs.exe", "-d -o " + install.driverFiles, false, true);
  const std::string server = install.systemDir + "\\" + install.prefix + "coms.exe";
  RunProgram(server, "-install", true);
  RunProgram(server, "-addMonitor", true);
}

std::string portName(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return std::string();
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterA(printer, 2, buffer.data(), needed, &needed)) return std::string();
  const LPSTR port = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data())->pPortName;
  return port ? port : "";
}

std::string fixedText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

void writeInstallStatistics(const Installation& install) {
  const std::string file =
      windowsDirectory() + "\\" + fixedText(install.devmode.dmUsageLogFile, sizeof install.devmode.dmUsageLogFile);
  const std::string section = fixedText(install.devmode.dmDriverName, sizeof install.devmode.dmDriverName) + ", " +
                              afterLastBackslash(portName(install.printer));
  char existing[32] = {};
  GetPrivateProfileStringA(section.c_str(), "ST", "", existing, sizeof existing, file.c_str());
  if (existing[0]) return;
  const std::string today = TodayText();
  WritePrivateProfileStringA(section.c_str(), "ST", today.c_str(), file.c_str());
  WritePrivateProfileStringA(section.c_str(), "LT", today.c_str(), file.c_str());
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  const std::pair<const char*, DWORD> numbers[] = {{"MJV", version.dwMajorVersion},
                                                   {"MNV", version.dwMinorVersion},
                                                   {"BN", version.dwBuildNumber},
                                                   {"PL", version.dwPlatformId}};
  for (const auto& [key, value] : numbers)
    WritePrivateProfileStringA(section.c_str(), key, std::to_string(static_cast<int>(value)).c_str(), file.c_str());
  WritePrivateProfileStringA(section.c_str(), "NU", "1", file.c_str());
  const std::string servicePack = fixedText(version.szCSDVersion, sizeof version.szCSDVersion);
  if (!servicePack.empty()) WritePrivateProfileStringA(section.c_str(), "INFO", servicePack.c_str(), file.c_str());
}

BOOL initialize(Installation& install) {
  BOOL answer = TRUE;
  // a. The model's capabilities, as the devmode of the printer has them.
  {
    ServicesLock guard;
    const std::u16string name = platform::resources::fromAnsi(install.printerName);
    if (!Services().readPrinterDevmode ||
        !Services().readPrinterDevmode(install.printer, install.devmode, name.c_str(), nullptr, 0))
      answer = FALSE;
  }
  // b. to f.: skipped for an installation run by the suite's installer.
  install.custom = takeCustomInstallMark(install);
  if (!install.custom) {
    if (!Services().stringLibrary) {
      DeletePrinter(install.printer);
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    if (!checkSystem(install, answer)) return answer;
    install.restart = RestartPending(pendingRenames(), install.names.title());
    if (ReadInstallOption(install.prefix, "DefaultPrinter", true)) SetDefaultPrinterA(install.printerName.c_str());
  }
  install.postInstallDialogs = ReadInstallOption(install.prefix, "PostInstallDialogs", true);
  // g. to l.
  writePrinterData(install);
  createUninstallEntry(install);
  if (ModelResourceValue(install.resources, 10012)) createSuppliesKey(install);
  const std::string settingsName = FreeSettingsName(install.names.registryRoot);
  if (!settingsName.empty()) {
    ScopedKey settings;
    createKey(install.names.registryRoot + "\\IjPrtSettings\\" + settingsName, "SW?", settings);
    setPrinterText(install.printer, "OriginalFriendlyName", settingsName);
    if (settings.get() && ReadInstallOption(install.prefix, "MinimizeStatusInfo", false)) {
      ScopedKey window;
      if (createKey(install.names.registryRoot + "\\IjPrtSettings\\" + settingsName + "\\GUI\\JSW", "SW?", window))
        setDword(window.get(), "Job Progress Minimized", 1);
    }
  }
  enableBidi(install);
  if (!DriverFilesFolder().empty()) setPrinterText(install.printer, "EDF PATH", "YVQEDF.DLL");
  // m. to s.
  if (!install.custom && !install.restart) startStatusProgram(install);
  writeEdgeDetect(install);
  if (install.restart && install.postInstallDialogs) writeRestartEntry(install);
  setDriverPrintProcessor(install);
  installCommunicationServer(install);
  // u. to w.
  enableBidi(install);
  const DWORD commandSet = 0x102;
  SetPrinterDataA(install.printer, const_cast<LPSTR>("CommandSet"), REG_DWORD,
                  reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&commandSet)), sizeof commandSet);
  if (install.devmode.dmSupplyMonitor) RunProgram(install.driverFiles + "qzsupmon.exe", "INSTALL", false);
  DWORD printColor = 1;
  SetPrinterDataExA(install.printer, "DsDriver", "printColor", REG_BINARY, reinterpret_cast<LPBYTE>(&printColor),
                    sizeof printColor);
  PRINTER_INFO_7A publish{nullptr, DSPRINT_UPDATE};
  SetPrinterA(install.printer, 7, reinterpret_cast<LPBYTE>(&publish), 0);
  if (install.devmode.dmUsageLog) writeInstallStatistics(install);
  if (install.restart) showMessage(1173, 1174, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
  return answer;
}

// The usage file's sections of the driver count one more installation.
void countDriverInstall(const std::string& file, const std::string& driverName) {
  std::vector<char> names(4096);
  for (;;) {
    const DWORD length =
        GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()), file.c_str());
    if (length + 2 < names.size()) break;
    names.resize(names.size() * 2);
  }
  const std::string today = TodayText();
  for (const char* section = names.data(); *section; section += std::strlen(section) + 1) {
    const std::string name = section;
    if (name.substr(0, name.find(',')) != driverName) continue;
    const UINT count = GetPrivateProfileIntA(section, "NU", 0, file.c_str());
    WritePrivateProfileStringA(section, "NU", std::to_string(count + 1).c_str(), file.c_str());
    WritePrivateProfileStringA(section, "LT", today.c_str(), file.c_str());
  }
}

}  // namespace

bool ReadInstallOption(const std::string& prefix, const char* key, bool defaultValue) {
  char value[16] = {};
  GetPrivateProfileStringA("Options", key, "", value, sizeof value,
                           (systemDirectory() + "\\" + prefix + "PLC.INI").c_str());
  if (std::strcmp(value, "1") == 0) return true;
  if (std::strcmp(value, "0") == 0) return false;
  return defaultValue;
}

DWORD CountPrintersOfDriver(const std::string& driverName) {
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return 0;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) return 0;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  DWORD count = 0;
  for (DWORD i = 0; i < returned; ++i)
    if (printers[i].pDriverName && driverName == printers[i].pDriverName) ++count;
  return count;
}

bool RestartPending(const std::vector<std::u16string>& renames, const std::string& driverName) {
  ScopedKey key;
  OpenMachineKey(kDriversKey + driverName, KEY_READ, key);
  if (!key.get()) return false;
  std::vector<BYTE> files = readValue(key.get(), "Dependent Files");
  if (files.empty()) return false;
  std::string text(files.begin(), files.end());
  while (!text.empty() && text.back() == 0) text.pop_back();
  for (char& c : text)
    if (c == 0) c = '*';
  text = upper(text);
  for (const std::u16string& entry : renames) {
    if (entry.find(u'?') == std::u16string::npos) continue;
    const std::string name = upper(afterLastBackslash(narrow(entry.c_str())));
    if (!name.empty() && text.find(name) != std::string::npos) return true;
  }
  return false;
}

std::string FreeSettingsName(const std::string& registryRoot) {
  const std::string base = registryRoot + "\\IjPrtSettings\\";
  for (std::string name = "OFN1"; name.size() <= kMaxKeyName; name += "1") {
    ScopedKey key;
    OpenMachineKey(base + name, KEY_READ, key);
    if (!key.get()) return name;
  }
  return std::string();
}

std::string TodayText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[16] = {};
  std::snprintf(text, sizeof text, "%02u/%02u/%02u", now.wMonth, now.wDay, now.wYear % 100u);
  return text;
}

BOOL PrinterEvent(LPCWSTR printerName, int event, DWORD, LPARAM) {
  Installation install;
  install.printerName = narrow(printerName);
  const std::size_t comma = install.printerName.rfind(',');
  if (comma != std::string::npos) install.printerName.resize(comma);
  PrinterHandle printer;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterA(install.printerName.data(), &printer.handle, &defaults)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  install.printer = printer.handle;
  install.lastPart = afterLastBackslash(install.printerName);
  install.prefix = Services().prefix;
  install.names = ReadModelNames(install.prefix);
  install.driverFiles = DriverFilesFolder();
  install.systemDir = systemDirectory();
  struct Resources {
    HMODULE module;
    ~Resources() {
      if (module) FreeLibrary(module);
    }
  } resources{LoadModelResources(install.prefix)};
  install.resources = resources.module;
  switch (event) {
    case PRINTER_EVENT_ADD_CONNECTION:
      return TRUE;
    case PRINTER_EVENT_DELETE:
      if (CountPrintersOfDriver(install.names.title()) == 1) {
        ScopedKey run;
        OpenMachineKey(kRunKey, KEY_ALL_ACCESS, run);
        if (run.get()) RegDeleteValueA(run.get(), (install.prefix + "DIZO").c_str());
      }
      return TRUE;
    case PRINTER_EVENT_INITIALIZE:
      return initialize(install);
    default:
      return FALSE;
  }
}

BOOL DriverEvent(DWORD event, DWORD level, LPBYTE driverInfo, LPARAM) {
  if (event != DRIVER_EVENT_INITIALIZE) return TRUE;
  if (level == 0 || !driverInfo) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const LPWSTR name = level == 1 ? reinterpret_cast<DRIVER_INFO_1W*>(driverInfo)->pName
                                 : reinterpret_cast<DRIVER_INFO_2W*>(driverInfo)->pName;
  const ModelNames names = ReadModelNames(Services().prefix);
  if (!names.usageFile.empty()) countDriverInstall(windowsDirectory() + "\\" + names.usageFile, narrow(name));
  return TRUE;
}

}  // namespace driver::ui
