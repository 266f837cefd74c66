// Printer drivers of the spooler: the driver directory, driver records and
// the printer calls that the graphics engine and the driver make.
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/SpoolerState.h"
#include "platform/spooler/spooler.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::spooler;
using Key = RegistryKeyHandle;

// The folder reported to installers. Driver files themselves are looked up in its subfolder "3",
// which the functions below append.
constexpr const char* kDriverDirectory = "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86";
// Holds one subkey per driver, named after the driver.
constexpr const char* kDriversKey =
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3";

// Places a record and its texts into a caller's buffer.
class Packer {
 public:
  // Adds up the record and every text with its terminator: "A4" and an empty text add 3 + 1 bytes.
  // The size is known before anything is written, so a caller's buffer can be refused untouched.
  Packer(std::size_t recordSize, const std::vector<std::string>& texts) : recordSize_(recordSize) {
    size_ = recordSize;
    for (const auto& text : texts) size_ += text.size() + 1;
  }
  std::size_t size() const { return size_; }
  // Appends the text behind the record and those placed before, and returns its address in the
  // caller's buffer. It does not check the room: the buffer must have passed tooSmall, and only
  // texts given to the constructor may be placed, each once. The record's own bytes are left
  // alone; callers fill a local record and copy it in last.
  char* place(LPBYTE buffer, const std::string& text) {
    char* at = reinterpret_cast<char*>(buffer) + recordSize_ + used_;
    std::memcpy(at, text.c_str(), text.size() + 1);
    used_ += text.size() + 1;
    return at;
  }

 private:
  std::size_t recordSize_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
};

// Answers TRUE when the buffer is large enough, and FALSE with the last error set when it is not.
// The size is stored in both cases, and a null buffer counts as too small, which is how callers
// ask for the size. `needed` must not be null.
BOOL tooSmall(std::size_t size, LPBYTE buffer, DWORD bufferSize, LPDWORD needed) {
  *needed = static_cast<DWORD>(size);
  if (!buffer || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
  return TRUE;
}

// A file of the driver folder is kept by its name; a file elsewhere (the
// program folder of an installation that runs the driver in place) by its
// full path.
std::string fileOf(const char* path) {
  if (!path) return "";
  std::string text = path;
  const std::string folder = std::string(kDriverDirectory) + "\\3\\";
  // Compared without regard to case, and only when something follows the folder: a file PS.DLL in
  // the folder is kept as "PS.DLL", while a path that is just the folder stays whole.
  if (text.size() > folder.size() && equalsIgnoringCase(text.substr(0, folder.size()), folder))
    return text.substr(folder.size());
  return text;
}

}  // namespace

BOOL GetPrinterDriverDirectoryA(LPSTR, LPSTR environment, DWORD level, LPBYTE driverDirectory, DWORD bufferSize,
                                LPDWORD needed) {
  if (level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  if (!needed) return fail(ERROR_INVALID_PARAMETER);
  const std::size_t size = std::strlen(kDriverDirectory) + 1;
  if (!tooSmall(size, driverDirectory, bufferSize, needed)) return FALSE;
  std::memcpy(driverDirectory, kDriverDirectory, size);
  return TRUE;
}

BOOL AddPrinterDriverA(LPSTR, DWORD level, LPBYTE driverInfo) {
  if (level != 2 && level != 3) return fail(ERROR_INVALID_LEVEL);
  // The level 2 record is the beginning of the level 3 one, so both are read through the larger
  // type. Fields beyond level 2 may be touched only when the level is 3, since a level 2 caller's
  // memory may end before them.
  const auto* info = reinterpret_cast<const DRIVER_INFO_3A*>(driverInfo);
  if (!info || !info->pName || !*info->pName || !info->pDriverPath || !*info->pDriverPath)
    return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(info->pEnvironment)) return fail(ERROR_INVALID_ENVIRONMENT);
  Key key;
  // Opens the key if the driver is already recorded, so adding it again replaces its values. Each
  // later write runs only when the one before succeeded, and the first error is the one reported.
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kDriversKey) + "\\" + info->pName).c_str(), 0,
                                nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), nullptr);
  if (result == ERROR_SUCCESS) result = writeString(key.get(), "Driver", fileOf(info->pDriverPath));
  if (result == ERROR_SUCCESS) result = writeString(key.get(), "Data File", fileOf(info->pDataFile));
  if (result == ERROR_SUCCESS) result = writeString(key.get(), "Config File", fileOf(info->pConfigFile));
  if (result == ERROR_SUCCESS && level == 3) result = writeString(key.get(), "Help File", fileOf(info->pHelpFile));
  if (result == ERROR_SUCCESS && level == 3) {
    std::string files;
    // The list is texts ended by zeros with an empty text at its end: "a.dll", "b.dll", "". Each
    // step jumps past one text and its terminator. With no list, only the closing zero is stored.
    for (const char* file = info->pDependentFiles; file && *file; file += std::strlen(file) + 1)
      files += fileOf(file) + '\0';
    files += '\0';
    result = RegSetValueExA(key.get(), "Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files.data()),
                            static_cast<DWORD>(files.size()));
  }
  if (result == ERROR_SUCCESS) result = writeDword(key.get(), "Version", 3);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  // The driver learns of its installation, as from the system's spooler.
  DRIVER_INFO_3A full{};
  // Copies only as much as the caller's level provides; for level 2 the remaining fields stay
  // null.
  std::memcpy(&full, info, level == 3 ? sizeof(DRIVER_INFO_3A) : sizeof(DRIVER_INFO_2A));
  // Comes after the registry writes, because driverEvent finds the library to load through the
  // "Config File" value just stored. The driver's answer does not change the result.
  driverEvent(info->pName, full);
  return TRUE;
}

BOOL DeletePrinterDriverA(LPSTR, LPSTR environment, LPSTR driverName) {
  // A backslash would make the name a path to a deeper key instead of one driver's own key.
  if (!driverName || !*driverName || std::strchr(driverName, '\\')) return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  const std::string path = std::string(kDriversKey) + "\\" + driverName;
  {
    // Lives in its own block so that the handle is closed before the key is deleted below.
    Key existing;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, existing.out()) != ERROR_SUCCESS)
      return fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  }
  Key printers;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, printers.out()) == ERROR_SUCCESS) {
    char name[MAX_PATH];
    // A driver named by any printer's record is kept. The handle of each printer closes at the end
    // of its pass, and the early return closes the rest. If the printers key cannot be opened, no
    // printer is taken to use the driver.
    for (DWORD index = 0; RegEnumKeyA(printers.get(), index, name, sizeof name) == ERROR_SUCCESS; ++index) {
      Key printer;
      if (RegOpenKeyExA(printers.get(), name, 0, KEY_READ, printer.out()) == ERROR_SUCCESS &&
          equalsIgnoringCase(readString(printer.get(), "Printer Driver"), driverName))
        return fail(ERROR_PRINTER_DRIVER_IN_USE);
    }
  }
  // Removes the driver's record only; the files in the driver folder are not touched here.
  const LONG result = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
  return result == ERROR_SUCCESS ? TRUE : fail(static_cast<DWORD>(result));
}

BOOL GetPrinterDriverA(HANDLE printer, LPSTR environment, DWORD level, LPBYTE driverInfo, DWORD bufferSize,
                       LPDWORD needed) {
  std::string name;
  if (!printerOfHandle(printer, name)) return fail(ERROR_INVALID_HANDLE);
  if (level != 2) return fail(ERROR_INVALID_LEVEL);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  if (!needed) return fail(ERROR_INVALID_PARAMETER);
  Key printerKey;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + name).c_str(), 0, KEY_READ,
                    printerKey.out()) != ERROR_SUCCESS)
    return fail(ERROR_INVALID_PRINTER_NAME);
  const std::string driver = readString(printerKey.get(), "Printer Driver");
  Key key;
  if (driver.empty() || RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kDriversKey) + "\\" + driver).c_str(), 0,
                                      KEY_READ, key.out()) != ERROR_SUCCESS)
    return fail(ERROR_UNKNOWN_PRINTER_DRIVER);
  const std::string folder = std::string(kDriverDirectory) + "\\3\\";
  // The reverse of fileOf: a plain name gets the driver folder in front, a value with a separator
  // is already a path and is returned as stored, and an empty value stays empty instead of
  // becoming the bare folder.
  auto path = [&](const char* value) {
    const std::string file = readString(key.get(), value);
    if (file.find_first_of("\\/") != std::string::npos) return file;
    return file.empty() ? std::string() : folder + file;
  };
  // The indexes used with place() below follow this order, and the packer's size covers exactly
  // these five texts.
  const std::vector<std::string> texts{driver, kEnvironment, path("Driver"), path("Data File"), path("Config File")};
  Packer packer(sizeof(DRIVER_INFO_2A), texts);
  if (!tooSmall(packer.size(), driverInfo, bufferSize, needed)) return FALSE;
  DRIVER_INFO_2A record{};
  record.cVersion = 3;
  record.pName = packer.place(driverInfo, texts[0]);
  record.pEnvironment = packer.place(driverInfo, texts[1]);
  record.pDriverPath = packer.place(driverInfo, texts[2]);
  record.pDataFile = packer.place(driverInfo, texts[3]);
  record.pConfigFile = packer.place(driverInfo, texts[4]);
  std::memcpy(driverInfo, &record, sizeof record);
  return TRUE;
}

BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE info, DWORD bufferSize, LPDWORD needed) {
  std::string name;
  if (!printerOfHandle(printer, name)) return fail(ERROR_INVALID_HANDLE);
  if (level != 2 && level != 4 && level != 8 && level != 9) return fail(ERROR_INVALID_LEVEL);
  if (!needed) return fail(ERROR_INVALID_PARAMETER);
  Key key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + name).c_str(), 0, KEY_READ, key.out()) !=
      ERROR_SUCCESS)
    return fail(ERROR_INVALID_PRINTER_NAME);
  // The stored name keeps the spelling the printer was given; the handle's name stands in when the
  // record has none.
  std::string stored = readString(key.get(), "Name");
  if (stored.empty()) stored = name;
  const DWORD attributes = readDword(key.get(), "Attributes");
  if (level == 4) {
    Packer packer(sizeof(PRINTER_INFO_4A), {stored});
    if (!tooSmall(packer.size(), info, bufferSize, needed)) return FALSE;
    PRINTER_INFO_4A record{};
    record.pPrinterName = packer.place(info, stored);
    record.Attributes = attributes;
    std::memcpy(info, &record, sizeof record);
    return TRUE;
  }
  // The printer's own settings are kept in the driver's wide form; a stored
  // value shorter than it states is none.
  const std::vector<BYTE> kept = readBinary(key.get(), kPrinterDevmodeValue);
  // The length is tested first because devmodeBytes reads the size fields inside the public part.
  // A record stating 220 + 24 bytes then needs at least 244 stored ones, otherwise narrowDevmode
  // would read past the end of its private part.
  const std::vector<BYTE> devmode = kept.size() >= kWideDevmodeSize && devmodeBytes(kept.data()) <= kept.size()
                                        ? narrowDevmode(kept.data())
                                        : std::vector<BYTE>();
  if (level == 8 || level == 9) {
    // One pointer, the same at both levels.
    static_assert(sizeof(PRINTER_INFO_8A) == sizeof(PRINTER_INFO_9A));
    // Rounds up to a multiple of 8, so the settings start at 8 whether a pointer takes 4 or 8
    // bytes.
    const std::size_t devmodeAt = (sizeof(PRINTER_INFO_8A) + 7) & ~static_cast<std::size_t>(7);
    // Without settings the pointer alone is enough, and it is returned null.
    if (!tooSmall(devmode.empty() ? sizeof(PRINTER_INFO_8A) : devmodeAt + devmode.size(), info, bufferSize, needed))
      return FALSE;
    PRINTER_INFO_8A record{};
    if (!devmode.empty()) {
      std::memcpy(info + devmodeAt, devmode.data(), devmode.size());
      record.pDevMode = reinterpret_cast<DEVMODEA*>(info + devmodeAt);
    }
    std::memcpy(info, &record, sizeof record);
    return TRUE;
  }
  // Ten texts in the order in which they are placed by index below; a new one has to be added in
  // both places.
  const std::vector<std::string> texts{stored,
                                       readString(key.get(), "Share Name"),
                                       readString(key.get(), "Port"),
                                       readString(key.get(), "Printer Driver"),
                                       readString(key.get(), "Description"),
                                       readString(key.get(), "Location"),
                                       readString(key.get(), "Separator File"),
                                       readString(key.get(), "Print Processor"),
                                       readString(key.get(), "Datatype"),
                                       readString(key.get(), "Parameters")};
  Packer packer(sizeof(PRINTER_INFO_2A), texts);
  // The printer's settings follow the texts, aligned for the record.
  const std::size_t devmodeAt = (packer.size() + 7) & ~static_cast<std::size_t>(7);
  if (!tooSmall(devmode.empty() ? packer.size() : devmodeAt + devmode.size(), info, bufferSize, needed)) return FALSE;
  // Starts zeroed, so members not assigned below, such as pServerName and pSecurityDescriptor,
  // reach the caller as null.
  PRINTER_INFO_2A record{};
  if (!devmode.empty()) {
    std::memcpy(info + devmodeAt, devmode.data(), devmode.size());
    record.pDevMode = reinterpret_cast<DEVMODEA*>(info + devmodeAt);
  }
  record.pPrinterName = packer.place(info, texts[0]);
  record.pShareName = packer.place(info, texts[1]);
  record.pPortName = packer.place(info, texts[2]);
  record.pDriverName = packer.place(info, texts[3]);
  record.pComment = packer.place(info, texts[4]);
  record.pLocation = packer.place(info, texts[5]);
  record.pSepFile = packer.place(info, texts[6]);
  record.pPrintProcessor = packer.place(info, texts[7]);
  record.pDatatype = packer.place(info, texts[8]);
  record.pParameters = packer.place(info, texts[9]);
  record.Attributes = attributes;
  record.Priority = readDword(key.get(), "Priority");
  record.DefaultPriority = readDword(key.get(), "Default Priority");
  record.Status = readDword(key.get(), "Status");
  // Copied last, once its pointers lead to texts and settings already in the buffer.
  std::memcpy(info, &record, sizeof record);
  return TRUE;
}

// ------------------------------------------------- the driver's events

namespace {

std::u16string wideText(const std::string& text) {
  std::u16string out;
  // The loop variable is unsigned so that a byte from 0x80 up keeps its value: 0xE9 becomes
  // 0x00E9, where a signed char would give 0xFFE9.
  for (unsigned char c : text) out.push_back(c);
  return out;
}

// The driver's interface library (its "Config File"), loaded for one call;
// null when the driver names none or it does not load.
HMODULE loadConfigFile(const std::string& driver) {
  Key key;
  if (driver.empty() || RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kDriversKey) + "\\" + driver).c_str(), 0,
                                      KEY_READ, key.out()) != ERROR_SUCCESS)
    return nullptr;
  std::string file = readString(key.get(), "Config File");
  if (file.empty()) return nullptr;
  // The same rule as in GetPrinterDriverA: a plain name lies in the driver folder, anything with a
  // separator is used as it is.
  if (file.find_first_of("\\/") == std::string::npos) file = std::string(kDriverDirectory) + "\\3\\" + file;
  return LoadLibraryA(file.c_str());
}

// The wide driver record of level 2, handed to the driver as raw bytes, so the order and types of
// its members are fixed by that interface.
struct DriverInfo2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};

}  // namespace

BOOL platform::spooler::printerEvent(const std::string& printer, const std::string& driver, int event) {
  HMODULE library = loadConfigFile(driver);
  // A driver without an interface library, or one without the function, has nothing to object, so
  // the event counts as accepted.
  if (!library) return TRUE;
  BOOL answer = TRUE;
  using Function = BOOL (*)(LPWSTR, int, DWORD, LONG_PTR);
  if (auto function =
          reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DrvPrinterEvent")))) {
    // A copy that can be written to, since the driver's function takes a non-const pointer; it
    // lives until the call has returned.
    std::u16string name = wideText(printer);
    // Cleared so that an error left by earlier calls is not mistaken for the driver's own.
    SetLastError(ERROR_SUCCESS);
    answer = function(name.data(), event, 0, 0);
  }
  // Read before the library is released and set again afterwards, because FreeLibrary may change
  // the last error and the caller should see the one the driver left.
  const DWORD error = GetLastError();
  FreeLibrary(library);
  SetLastError(error);
  return answer;
}

void platform::spooler::driverEvent(const std::string& driver, const DRIVER_INFO_3A& info) {
  HMODULE library = loadConfigFile(driver);
  if (!library) return;
  using Function = BOOL (*)(DWORD, DWORD, LPBYTE, LONG_PTR);
  if (auto function =
          reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DrvDriverEvent")))) {
    // A null text becomes an empty one, so every pointer in the driver's record leads to a
    // terminated text.
    auto text = [](LPSTR value) { return wideText(value ? value : ""); };
    std::u16string texts[5] = {text(info.pName), text(info.pEnvironment), text(info.pDriverPath), text(info.pDataFile),
                               text(info.pConfigFile)};
    // Points into the texts above and is valid only during the call; a driver that wants to keep a
    // text has to copy it.
    DriverInfo2W record{3, texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data(), texts[4].data()};
    // Event 1 is DRIVER_EVENT_INITIALIZE, and 2 is the level that tells the driver which record it
    // is given. The answer is dropped.
    function(1, 2, reinterpret_cast<LPBYTE>(&record), 0);
  }
  FreeLibrary(library);
}
