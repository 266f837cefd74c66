// Print processors of the spooler: their records, their datatypes as their
// libraries list them, and the choice of the processor for a job.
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

// Keeps print processor records as registry keys under one environment key, each holding the
// processor's library file in its "Driver" value. Adding and deleting edit those keys, while
// enumeration walks them and packs the names into the caller's buffer. Datatypes are not recorded:
// the library is loaded and asked each time they are needed. Choosing a processor for a job joins
// the two, trying the one recorded for the printer first and then the others until a library lists
// the job's datatype. Nothing is cached between calls, so a changed record counts from the next
// call on.
constexpr const char* kProcessorDirectory = "C:\\WINDOWS\\system32\\spool\\prtprocs\\w32x86";
constexpr const char* kProcessorsKey =
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors";

// Datatype names are ASCII.
std::string narrow(LPCWSTR text) {
  std::string out;
  // Each 16-bit unit gives one character, so a surrogate pair becomes two question marks. The text
  // must not be null.
  for (; *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

std::vector<std::string> processorNames() {
  std::vector<std::string> names;
  Key key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProcessorsKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // The size goes in as the buffer's room and comes back as the name's length without its
    // terminator, so it has to be reset for every key.
    DWORD size = sizeof name;
    // Any failure ends the walk, the normal end of the keys included; the names read so far are
    // still returned.
    if (RegEnumKeyExA(key.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

// The library's path of a recorded processor; empty when unknown.
std::string libraryOf(const std::string& processor) {
  Key key;
  if (processor.empty() || RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kProcessorsKey) + "\\" + processor).c_str(),
                                         0, KEY_READ, key.out()) != ERROR_SUCCESS)
    return "";
  const std::string file = readString(key.get(), "Driver");
  // A value with a slash or backslash is taken as a path and returned as it stands. A bare name
  // such as "sample.dll" is looked for in the processor directory.
  if (file.empty() || file.find_first_of("\\/") != std::string::npos) return file;
  return std::string(kProcessorDirectory) + "\\" + file;
}

// The datatypes the library lists; false with the last error when it
// cannot be asked.
bool datatypesOf(const std::string& library, std::vector<std::string>& datatypes) {
  datatypes.clear();
  HMODULE module = LoadLibraryA(library.c_str());
  // The last error is left as LoadLibraryA set it, and EnumPrintProcessorDatatypesA passes that on
  // to its caller.
  if (!module) return false;
  auto list = reinterpret_cast<EnumPrintProcessorDatatypesWFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "EnumPrintProcessorDatatypesW")));
  bool asked = false;
  if (list) {
    DWORD needed = 0, returned = 0;
    // The first call has no buffer and only learns the size. A library that reports zero bytes
    // needed counts as one that could not be asked.
    list(nullptr, nullptr, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed ? needed : 1);
    if (needed && list(nullptr, nullptr, 1, buffer.data(), needed, &needed, &returned)) {
      const auto* records = reinterpret_cast<const DATATYPES_INFO_1W*>(buffer.data());
      // The names are copied out here because the records point to text that does not outlive the
      // buffer.
      for (DWORD i = 0; i < returned; ++i)
        if (records[i].pName) datatypes.push_back(narrow(records[i].pName));
      asked = true;
    }
  } else {
    SetLastError(ERROR_PROC_NOT_FOUND);
  }
  // The error is taken before FreeLibrary, which may overwrite it, and put back only when the
  // question failed.
  const DWORD error = GetLastError();
  FreeLibrary(module);
  if (!asked) SetLastError(error ? error : ERROR_INVALID_DATA);
  return asked;
}

bool lists(const std::string& library, const std::string& datatype) {
  std::vector<std::string> datatypes;
  // A library that is unknown or cannot be loaded counts as not listing the datatype, so
  // printProcessorFor simply goes on to the next processor.
  if (library.empty() || !datatypesOf(library, datatypes)) return false;
  for (const std::string& each : datatypes)
    if (equalsIgnoringCase(each, datatype)) return true;
  return false;
}

BOOL packNames(const std::vector<std::string>& names, LPBYTE buffer, DWORD bufferSize, LPDWORD needed,
               LPDWORD returned) {
  // The buffer holds an array of pointers followed by the texts they point to. With 4-byte
  // pointers, "RAW" and "TEXT" take 2 * 4 + 4 + 5 = 17 bytes, and the first text starts at offset
  // 8. This serves both enumerations, since a level 1 record of either kind is a single name
  // pointer.
  std::size_t size = names.size() * sizeof(LPSTR);
  for (const std::string& name : names) size += name.size() + 1;
  *needed = static_cast<DWORD>(size);
  *returned = 0;
  if (!buffer || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
  char* text = reinterpret_cast<char*>(buffer) + names.size() * sizeof(LPSTR);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::memcpy(text, names[i].c_str(), names[i].size() + 1);
    LPSTR pointer = text;
    // Copying the pointer's bytes asks no alignment of the caller's buffer.
    std::memcpy(buffer + i * sizeof(LPSTR), &pointer, sizeof pointer);
    text += names[i].size() + 1;
  }
  *returned = static_cast<DWORD>(names.size());
  return TRUE;
}

}  // namespace

BOOL AddPrintProcessorA(LPSTR, LPSTR environment, LPSTR pathName, LPSTR printProcessorName) {
  // A backslash in the name would make the record a nested key, which processorNames would not
  // list under that name.
  if (!pathName || !*pathName || !printProcessorName || !*printProcessorName ||
      std::strchr(printProcessorName, '\\'))
    return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  const std::string path = std::string(kProcessorsKey) + "\\" + printProcessorName;
  Key existing;
  // RegCreateKeyExA also opens a key that exists, so without this check a second add would
  // overwrite the first one's library.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, existing.out()) == ERROR_SUCCESS)
    return fail(ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED);
  std::string file = pathName;
  const std::string folder = std::string(kProcessorDirectory) + "\\";
  // The directory prefix is dropped and libraryOf puts it back for a bare file name. The strict
  // comparison leaves a path that is only the directory unchanged, so the stored value is never
  // empty.
  if (file.size() > folder.size() && equalsIgnoringCase(file.substr(0, folder.size()), folder))
    file = file.substr(folder.size());
  Key key;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, key.out(), nullptr);
  if (result == ERROR_SUCCESS) result = writeString(key.get(), "Driver", file);
  if (result != ERROR_SUCCESS) return fail(static_cast<DWORD>(result));
  return TRUE;
}

BOOL DeletePrintProcessorA(LPSTR, LPSTR environment, LPSTR printProcessorName) {
  if (!printProcessorName || !*printProcessorName || std::strchr(printProcessorName, '\\'))
    return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  const LONG result =
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kProcessorsKey) + "\\" + printProcessorName).c_str());
  // A missing key means no such processor, so the registry's error is exchanged for the spooler's
  // own.
  if (result == ERROR_FILE_NOT_FOUND) return fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  return result == ERROR_SUCCESS ? TRUE : fail(static_cast<DWORD>(result));
}

BOOL EnumPrintProcessorsA(LPSTR, LPSTR environment, DWORD level, LPBYTE processors, DWORD bufferSize, LPDWORD needed,
                          LPDWORD returned) {
  if (level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  return packNames(processorNames(), processors, bufferSize, needed, returned);
}

BOOL EnumPrintProcessorDatatypesA(LPSTR, LPSTR printProcessorName, DWORD level, LPBYTE datatypes, DWORD bufferSize,
                                  LPDWORD needed, LPDWORD returned) {
  if (level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!needed || !returned || !printProcessorName) return fail(ERROR_INVALID_PARAMETER);
  const std::string library = libraryOf(printProcessorName);
  if (library.empty()) return fail(ERROR_UNKNOWN_PRINTPROCESSOR);
  std::vector<std::string> names;
  // The last error already says why, set by datatypesOf.
  if (!datatypesOf(library, names)) return FALSE;
  return packNames(names, datatypes, bufferSize, needed, returned);
}

BOOL GetPrintProcessorDirectoryA(LPSTR, LPSTR environment, DWORD level, LPBYTE directory, DWORD bufferSize,
                                 LPDWORD needed) {
  if (level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!needed) return fail(ERROR_INVALID_PARAMETER);
  if (!knownEnvironment(environment)) return fail(ERROR_INVALID_ENVIRONMENT);
  // The size includes the terminator and is reported before the buffer is checked, so a call with
  // a null buffer learns how much to provide.
  const std::size_t size = std::strlen(kProcessorDirectory) + 1;
  *needed = static_cast<DWORD>(size);
  if (!directory || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(directory, kProcessorDirectory, size);
  return TRUE;
}

bool platform::spooler::printProcessorFor(const std::string& printer, const std::string& datatype,
                                          std::string& library) {
  Key key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kPrintersKey) + "\\" + printer).c_str(), 0, KEY_READ,
                    key.out()) == ERROR_SUCCESS) {
    // The printer's own processor wins if it lists the datatype, even when an earlier key in the
    // registry would too.
    library = libraryOf(readString(key.get(), "Print Processor"));
    if (lists(library, datatype)) return true;
  }
  for (const std::string& name : processorNames()) {
    library = libraryOf(name);
    if (lists(library, datatype)) return true;
  }
  // By now the string may hold the last library tried, which must not be taken for a choice.
  library.clear();
  return false;
}
