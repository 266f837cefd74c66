// The spooler's printers and monitors as registry keys of the root.
#include "platform/spooler/spooler.h"

#include "platform/registry/registry.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr const char* kMonitorsKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
constexpr std::size_t kMaxPrinterName = 220;
constexpr std::size_t kMaxKeyName = 255;

// Closes a key once; the last error stays as the caller set it.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (key) RegCloseKey(key);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* out() { return &key; }
  HKEY get() const { return key; }

 private:
  HKEY key = nullptr;
};

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return platform::toUpperAscii(a) == platform::toUpperAscii(b);
}

// None, "" and "\\" + this computer's name are the local spooler.
bool isLocalServer(LPCSTR serverName) {
  if (!serverName || !*serverName) return true;
  const std::string name = serverName;
  if (name.size() < 3 || name[0] != '\\' || name[1] != '\\') return false;
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof computer;
  if (!GetComputerNameA(computer, &size)) return false;
  return equalsIgnoringCase(name.substr(2), computer);
}

std::string readString(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
    return {};
  std::vector<char> text(size + 1, '\0');
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  return std::string(text.data());
}

DWORD readDword(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return value;
}

LONG writeString(HKEY key, const char* name, LPCSTR text) {
  const std::string value = text ? text : "";
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1));
}

LONG writeDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// One printer as read from its key.
struct PrinterRecord {
  std::string texts[11];  // printer, share, port, driver, comment, location, separator, processor, datatype,
                          // parameters, and the name of the key
  DWORD numbers[6] = {};  // attributes, priority, default priority, start, until, status
};

constexpr const char* kTextValues[10] = {"Name",          "Share Name",      "Port",     "Printer Driver",
                                         "Description",   "Location",        "Separator File",
                                         "Print Processor", "Datatype",      "Parameters"};
constexpr const char* kNumberValues[6] = {"Attributes", "Priority", "Default Priority",
                                          "StartTime",  "UntilTime", "Status"};

std::vector<PrinterRecord> readPrinters() {
  std::vector<PrinterRecord> printers;
  Key all;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, all.out()) != ERROR_SUCCESS) return printers;
  for (DWORD index = 0;; ++index) {
    char name[kMaxKeyName + 1] = {};
    DWORD length = sizeof name;
    if (RegEnumKeyExA(all.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    Key one;
    if (RegOpenKeyExA(all.get(), name, 0, KEY_READ, one.out()) != ERROR_SUCCESS) continue;
    PrinterRecord record;
    for (int i = 0; i < 10; ++i) record.texts[i] = readString(one.get(), kTextValues[i]);
    if (record.texts[0].empty()) record.texts[0] = name;
    for (int i = 0; i < 6; ++i) record.numbers[i] = readDword(one.get(), kNumberValues[i]);
    printers.push_back(std::move(record));
  }
  return printers;
}

// Printer handles of this process.
std::mutex handlesLock;
std::set<void*> printerHandles;

struct PrinterHandle {
  std::string printerName;
};

}  // namespace

BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE printerEnum, DWORD bufferSize, LPDWORD needed,
                   LPDWORD returned) {
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  const bool local = (flags & PRINTER_ENUM_LOCAL) != 0 || ((flags & PRINTER_ENUM_NAME) != 0 && isLocalServer(name));
  if ((flags & PRINTER_ENUM_NAME) != 0 && !isLocalServer(name)) return fail(RPC_S_SERVER_UNAVAILABLE);
  const std::vector<PrinterRecord> printers = local ? readPrinters() : std::vector<PrinterRecord>{};

  std::size_t size = printers.size() * sizeof(PRINTER_INFO_2A);
  for (const auto& printer : printers) {
    for (int i = 0; i < 10; ++i) size += printer.texts[i].size() + 1;
  }
  if (size > 0xFFFFFFFFu) return fail(ERROR_NOT_ENOUGH_MEMORY);
  *needed = static_cast<DWORD>(size);
  if (size == 0) return TRUE;
  if (!printerEnum || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);

  auto* records = reinterpret_cast<PRINTER_INFO_2A*>(printerEnum);
  char* texts = reinterpret_cast<char*>(printerEnum + printers.size() * sizeof(PRINTER_INFO_2A));
  auto place = [&texts](const std::string& text) {
    char* at = texts;
    std::memcpy(at, text.c_str(), text.size() + 1);
    texts += text.size() + 1;
    return at;
  };
  for (std::size_t i = 0; i < printers.size(); ++i) {
    const PrinterRecord& printer = printers[i];
    PRINTER_INFO_2A record{};
    record.pServerName = nullptr;
    record.pPrinterName = place(printer.texts[0]);
    record.pShareName = place(printer.texts[1]);
    record.pPortName = place(printer.texts[2]);
    record.pDriverName = place(printer.texts[3]);
    record.pComment = place(printer.texts[4]);
    record.pLocation = place(printer.texts[5]);
    record.pDevMode = nullptr;
    record.pSepFile = place(printer.texts[6]);
    record.pPrintProcessor = place(printer.texts[7]);
    record.pDatatype = place(printer.texts[8]);
    record.pParameters = place(printer.texts[9]);
    record.pSecurityDescriptor = nullptr;
    record.Attributes = printer.numbers[0];
    record.Priority = printer.numbers[1];
    record.DefaultPriority = printer.numbers[2];
    record.StartTime = printer.numbers[3];
    record.UntilTime = printer.numbers[4];
    record.Status = printer.numbers[5];
    std::memcpy(&records[i], &record, sizeof record);
  }
  *returned = static_cast<DWORD>(printers.size());
  return TRUE;
}

HANDLE AddPrinterA(LPSTR serverName, DWORD level, LPBYTE printer) {
  if (!isLocalServer(serverName)) {
    SetLastError(RPC_S_SERVER_UNAVAILABLE);
    return nullptr;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(printer);
  const std::string name = info->pPrinterName ? info->pPrinterName : "";
  if (name.empty() || name.size() > kMaxPrinterName || name.find_first_of("\\,") != std::string::npos) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (!info->pPortName || !*info->pPortName || !info->pDriverName || !*info->pDriverName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Key all;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, all.out(), nullptr);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  Key one;
  DWORD disposition = 0;
  result = RegCreateKeyExA(all.get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           one.out(), &disposition);
  if (result != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  if (disposition != REG_CREATED_NEW_KEY) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  const LPCSTR texts[10] = {name.c_str(),     info->pShareName,       info->pPortName,       info->pDriverName,
                            info->pComment,   info->pLocation,        info->pSepFile,
                            info->pPrintProcessor ? info->pPrintProcessor : "WinPrint",
                            info->pDatatype ? info->pDatatype : "RAW", info->pParameters};
  const DWORD numbers[6] = {info->Attributes | PRINTER_ATTRIBUTE_LOCAL,
                            info->Priority,
                            info->DefaultPriority,
                            info->StartTime,
                            info->UntilTime,
                            0};
  for (int i = 0; i < 10 && result == ERROR_SUCCESS; ++i) result = writeString(one.get(), kTextValues[i], texts[i]);
  for (int i = 0; i < 6 && result == ERROR_SUCCESS; ++i) result = writeDword(one.get(), kNumberValues[i], numbers[i]);
  if (result != ERROR_SUCCESS) {
    // A half-written printer is not left behind.
    RegDeleteKeyA(all.get(), name.c_str());
    SetLastError(static_cast<DWORD>(result));
    return nullptr;
  }
  auto* handle = new PrinterHandle{name};
  std::lock_guard<std::mutex> guard(handlesLock);
  printerHandles.insert(handle);
  return handle;
}

BOOL ClosePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> guard(handlesLock);
  if (printerHandles.erase(printer) == 0) return fail(ERROR_INVALID_HANDLE);
  delete static_cast<PrinterHandle*>(printer);
  return TRUE;
}

BOOL AddMonitorA(LPSTR serverName, DWORD level, LPBYTE monitors) {
  if (!isLocalServer(serverName)) return fail(RPC_S_SERVER_UNAVAILABLE);
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  if (!monitors) return fail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const MONITOR_INFO_2A*>(monitors);
  if (!info->pName || !*info->pName || !info->pDLLName || !*info->pDLLName) return fail(ERROR_INVALID_PARAMETER);
  const std::string name = info->pName;
  if (name.size() > kMaxKeyName || name.find('\\') != std::string::npos) return fail(ERROR_INVALID_NAME);
  Key all;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMonitorsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, all.out(), nullptr);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  Key one;
  DWORD disposition = 0;
  result = RegCreateKeyExA(all.get(), name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           one.out(), &disposition);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  if (disposition != REG_CREATED_NEW_KEY) return fail(ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
  result = writeString(one.get(), "Driver", info->pDLLName);
  if (result == ERROR_SUCCESS) result = writeString(one.get(), "Environment", info->pEnvironment);
  if (result != ERROR_SUCCESS) {
    RegDeleteKeyA(all.get(), name.c_str());
    return fail(static_cast<DWORD>(result));
  }
  return TRUE;
}
