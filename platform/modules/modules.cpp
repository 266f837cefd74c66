// Modules on dlopen: Windows library names become the .so files of the
// program folder, HMODULEs are load addresses, and the loader's own
// reference count is the module's count of LoadLibrary users.
#include "platform/modules/modules.h"

#include <cctype>

#include "platform/base/scoped.h"
#include "platform/files/files.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform::modules {
namespace {

void anchor() {}

std::string folderOf(const std::string& file) { return file.substr(0, file.rfind('/')); }

std::string runningProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// A bare "<program>.exe" names the running program, as its own image on
// the system (the host's program file has no extension).
bool namesRunningProgram(LPCSTR name) {
  const std::string wanted = name;
  if (wanted.find_first_of("\\/:") != std::string::npos || wanted.size() <= 4) return false;
  if (!platform::equalsIgnoreCase(wanted.substr(wanted.size() - 4), ".exe")) return false;
  const std::string program = runningProgram();
  return platform::equalsIgnoreCase(wanted.substr(0, wanted.size() - 4), program.substr(program.rfind('/') + 1));
}

// Where a name without a folder is looked for: beside the layer's own
// libraries, then beside the running program.
std::vector<std::string> searchFolders() {
  static const std::vector<std::string> folders = [] {
    std::vector<std::string> list;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&anchor), &info) && info.dli_fname) {
      std::error_code error;
      list.push_back(folderOf(std::filesystem::weakly_canonical(info.dli_fname, error).string()));
    }
    const std::string program = folderOf(runningProgram());
    if (!program.empty() && (list.empty() || list[0] != program)) list.push_back(program);
    return list;
  }();
  return folders;
}

bool isRegularFile(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of `folder` named `name` without regard to case.
bool findInFolder(const std::string& folder, const std::string& name, std::string& host) {
  if (isRegularFile(folder + "/" + name)) {
    host = folder + "/" + name;
    return true;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    if (platform::equalsIgnoreCase(entry->d_name, name) && isRegularFile(folder + "/" + entry->d_name)) {
      host = folder + "/" + entry->d_name;
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// "X.dll" and "X" are the file X.so; other extensions stay.
std::string libraryFileName(std::string name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return name + ".so";
  if (dot + 1 == name.size()) return name.substr(0, dot);  // a final dot: no extension at all
  if (platform::equalsIgnoreCase(name.substr(dot), ".dll")) return name.substr(0, dot) + ".so";
  return name;
}

DWORD resolve(const std::string& name, std::string& host) {
  if (name.empty()) return ERROR_MOD_NOT_FOUND;
  const auto cut = name.find_last_of("\\/");
  const bool hasFolder = cut != std::string::npos || name.find(':') != std::string::npos;
  if (hasFolder) {
    const std::string windows =
        (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) +
        libraryFileName(cut == std::string::npos ? name : name.substr(cut + 1));
    if (platform::toHostPath(windows, host) != ERROR_SUCCESS || !isRegularFile(host)) return ERROR_MOD_NOT_FOUND;
    return ERROR_SUCCESS;
  }
  const std::string file = libraryFileName(name);
  for (const auto& folder : searchFolders())
    if (findInFolder(folder, file, host)) return ERROR_SUCCESS;
  return ERROR_MOD_NOT_FOUND;
}

// The load address of an object the loader holds.
HMODULE baseOf(void* handle) {
  link_map* map = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  Dl_info info{};
  if (!::dladdr(map->l_ld, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE programBase() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(::getauxval(AT_ENTRY)), &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

// The file of a loaded module, or false when the HMODULE names none.
bool moduleFile(HMODULE module, std::string& host) {
  Dl_info info{};
  if (!module || !::dladdr(module, &info) || info.dli_fbase != module) return false;
  if (module == programBase() || !info.dli_fname || !*info.dli_fname) {
    host = runningProgram();
  } else {
    host = info.dli_fname;
  }
  return true;
}

// The symbol `name` that the module itself exports (not one of a library it
// uses), or null with the error: ERROR_MOD_NOT_FOUND when no module is
// loaded there, ERROR_PROC_NOT_FOUND when it does not export the name.
FARPROC findOwnExport(HMODULE module, LPCSTR name, DWORD& error) {
  std::string host;
  error = ERROR_MOD_NOT_FOUND;
  if (!moduleFile(module, host)) return nullptr;
  Dl_info info{};
  ::dladdr(module, &info);
  void* handle =
      module == programBase() ? ::dlopen(nullptr, RTLD_NOW) : ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* symbol = ::dlsym(handle, name);
  ::dlclose(handle);
  // dlsym also searches the module's dependencies; an export is the module's own.
  Dl_info owner{};
  error = ERROR_PROC_NOT_FOUND;
  if (!symbol || !::dladdr(symbol, &owner) || owner.dli_fbase != module) return nullptr;
  error = ERROR_SUCCESS;
  return reinterpret_cast<FARPROC>(symbol);
}

// How many objects the loader has unloaded so far: while it stays the same,
// every module found loaded before is still the same object at its place.
unsigned long long loaderUnloads() {
  unsigned long long unloads = 0;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* data) {
        if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs)
          *static_cast<unsigned long long*>(data) = info->dlpi_subs;
        return 1;  // the first object tells; the rest need not be visited
      },
      &unloads);
  return unloads;
}

// Answers about loaded modules, kept while the loader unloads nothing: while
// its unload count stays the same, every module found loaded before is still
// the same object at its place. Any unload drops every answer, as the object
// there afterwards may be a new one; so does reaching `kMost` answers.
template <typename Key, typename Value, std::size_t kMost>
class KeptWhileLoaded {
 public:
  // True with the answer when it is known for the loader's `unloads`.
  template <typename Probe>
  bool take(unsigned long long unloads, const Probe& key, Value& value) {
    std::lock_guard guard(lock_);
    if (unloads != unloads_) {
      answers_.clear();
      unloads_ = unloads;
      return false;
    }
    const auto found = answers_.find(key);
    if (found == answers_.end()) return false;
    value = found->second;
    return true;
  }
  // Keeps an answer found while the loader had unloaded `unloads` objects;
  // one found across an unload is dropped at the next take.
  void keep(unsigned long long unloads, Key key, Value value) {
    std::lock_guard guard(lock_);
    if (unloads != unloads_) return;
    if (answers_.size() >= kMost) answers_.clear();
    answers_.insert_or_assign(std::move(key), value);
  }

 private:
  std::mutex lock_;
  unsigned long long unloads_ = ~0ull;
  std::map<Key, Value, std::less<>> answers_;
};

// An export asked for by module and name, found without copying the name.
struct ExportName {
  HMODULE module;
  std::string_view name;
};
struct ExportKey {
  HMODULE module;
  std::string name;
};
template <typename A, typename B>
bool exportBefore(const A& a, const B& b) {
  if (a.module != b.module) return std::less<HMODULE>()(a.module, b.module);
  return std::string_view(a.name) < std::string_view(b.name);
}
bool operator<(const ExportKey& a, const ExportKey& b) { return exportBefore(a, b); }
bool operator<(const ExportKey& a, const ExportName& b) { return exportBefore(a, b); }
bool operator<(const ExportName& a, const ExportKey& b) { return exportBefore(a, b); }

// The answers of export lookups while their modules stay loaded. Callers
// look a loaded module's exports up at every call, and asking the loader
// by name costs a walk of every loaded object several times over.
KeptWhileLoaded<ExportKey, FARPROC, 1024>& foundExports() {
  static auto* exports = new KeptWhileLoaded<ExportKey, FARPROC, 1024>;
  return *exports;
}

// findOwnExport, answered from what was found while the module stays
// loaded; a failure sets the last error.
FARPROC ownExport(HMODULE module, LPCSTR name) {
  const unsigned long long unloads = loaderUnloads();
  FARPROC address = nullptr;
  if (!foundExports().take(unloads, ExportName{module, name}, address)) {
    DWORD error = ERROR_SUCCESS;
    address = findOwnExport(module, name, error);
    // Only a module loaded there has an answer to keep.
    if (error == ERROR_MOD_NOT_FOUND) {
      SetLastError(error);
      return nullptr;
    }
    foundExports().keep(unloads, ExportKey{module, name}, address);
  }
  if (!address) SetLastError(ERROR_PROC_NOT_FOUND);
  return address;
}

// The LoadLibrary users of each module; the loader's handle is the same for
// every dlopen of one object.
struct Loaded {
  void* handle = nullptr;
  int users = 0;
};
std::mutex tableLock;
std::map<HMODULE, Loaded>& loadedModules() {
  static auto* table = new std::map<HMODULE, Loaded>;
  return *table;
}

HMODULE failModule(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Adds one user of an object just opened by dlopen; `first` tells whether
// it is the first LoadLibrary user.
HMODULE countUser(void* handle, bool* first = nullptr) {
  HMODULE base = baseOf(handle);
  if (!base) {
    ::dlclose(handle);
    return failModule(ERROR_MOD_NOT_FOUND);
  }
  std::lock_guard guard(tableLock);
  auto& entry = loadedModules()[base];
  entry.handle = handle;
  if (first) *first = entry.users == 0;
  ++entry.users;
  return base;
}

// The module's own "DllMain", or null (one of a library it uses is not).
DLLMAIN entryOf(void* handle, HMODULE module) {
  void* symbol = ::dlsym(handle, "DllMain");
  Dl_info owner{};
  if (!symbol || !::dladdr(symbol, &owner) || owner.dli_fbase != module) return nullptr;
  return reinterpret_cast<DLLMAIN>(symbol);
}

// ------------------------------------------------------------ data files

// A library's file loaded as data: its resources' bytes and its users.
// The handle is the object's address with the low bit set, never an
// address a loaded module could have.
struct DataFile {
  std::string host;
  std::vector<BYTE> resources;
  int users = 0;
};
struct DataFiles {
  std::mutex mutex;
  std::map<HMODULE, std::unique_ptr<DataFile>> files;
  platform::DataFileAttach attach = nullptr;
  platform::DataFileDetach detach = nullptr;
};
DataFiles& dataFiles() {
  static auto* instance = new DataFiles;
  return *instance;
}

bool isDataFile(HMODULE module) {
  if (!(reinterpret_cast<UINT_PTR>(module) & 1)) return false;
  DataFiles& all = dataFiles();
  std::lock_guard guard(all.mutex);
  return all.files.count(module) != 0;
}

// The resources section of the library's file.
DWORD readResources(const std::string& host, std::vector<BYTE>& bytes) {
  const platform::ScopedFd file(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return ERROR_MOD_NOT_FOUND;
  const int fd = file.get();
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ERROR_MOD_NOT_FOUND;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  const platform::ReadAt read = [fd, fileSize](std::uint64_t offset, void* buffer, std::size_t size) {
    if (offset > fileSize || size > fileSize - offset) return false;
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
      const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
      if (got <= 0) return false;
      at += got;
      offset += static_cast<std::uint64_t>(got);
      size -= static_cast<std::size_t>(got);
    }
    return true;
  };
  return platform::readElfSection(read, platform::kResourceSection, bytes) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

HMODULE loadDataFile(const std::string& host) {
  DataFiles& all = dataFiles();
  {
    std::lock_guard guard(all.mutex);
    for (auto& [module, file] : all.files)
      if (file->host == host) {
        ++file->users;
        return module;
      }
  }
  auto file = std::make_unique<DataFile>();
  file->host = host;
  file->users = 1;
  if (DWORD error = readResources(host, file->resources)) return failModule(error);
  std::lock_guard guard(all.mutex);
  // Another thread may have loaded the same file meanwhile.
  for (auto& [module, loaded] : all.files)
    if (loaded->host == host) {
      ++loaded->users;
      return module;
    }
  const auto module = reinterpret_cast<HMODULE>(reinterpret_cast<UINT_PTR>(file.get()) | 1);
  if (all.attach && !file->resources.empty()) all.attach(module, file->resources.data(), file->resources.size());
  all.files.emplace(module, std::move(file));
  return module;
}

// True when the module is a data file (then released by one user).
bool freeDataFile(HMODULE module) {
  if (!(reinterpret_cast<UINT_PTR>(module) & 1)) return false;
  DataFiles& all = dataFiles();
  std::lock_guard guard(all.mutex);
  auto found = all.files.find(module);
  if (found == all.files.end()) return false;
  if (--found->second->users == 0) {
    if (all.detach && !found->second->resources.empty()) all.detach(module, found->second->resources.data());
    all.files.erase(found);
  }
  return true;
}

// The base of the object loaded from `host`, or null when none is.
HMODULE loadedBase(const std::string& host) {
  void* handle = ::dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  HMODULE base = baseOf(handle);
  ::dlclose(handle);
  return base;
}

// The modules bare names were last found as, while they stay loaded.
// Libraries ask for the same few modules by name on every lookup of a
// setting, and a search stats the folders' files and asking the loader by
// file name compares it with every object loaded.
KeptWhileLoaded<std::string, HMODULE, 64>& foundNames() {
  static auto* names = new KeptWhileLoaded<std::string, HMODULE, 64>;
  return *names;
}

}  // namespace
}  // namespace platform::modules

using namespace platform::modules;

void platform::setDataFileHooks(DataFileAttach attach, DataFileDetach detach) {
  DataFiles& all = dataFiles();
  std::lock_guard guard(all.mutex);
  all.attach = attach;
  all.detach = detach;
  if (attach)
    for (auto& [module, file] : all.files)
      if (!file->resources.empty()) attach(module, file->resources.data(), file->resources.size());
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) return failModule(ERROR_INVALID_PARAMETER);
  std::string host;
  if (DWORD error = resolve(fileName, host)) return failModule(error);
  // Not under our lock: the library's constructors may load libraries too.
  void* handle = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    // The file is there; a missing dependency is reported as the system
    // does, anything else means it is no library of this machine.
    const bool dependency = reason && std::strstr(reason, "cannot open shared object file");
    return failModule(dependency ? ERROR_MOD_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
  }
  bool first = false;
  HMODULE module = countUser(handle, &first);
  if (!module || !first) return module;
  DLLMAIN entry = entryOf(handle, module);
  if (entry && !entry(module, DLL_PROCESS_ATTACH, nullptr)) {
    {
      std::lock_guard guard(tableLock);
      loadedModules().erase(module);
    }
    ::dlclose(handle);
    return failModule(ERROR_DLL_INIT_FAILED);
  }
  return module;
}

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
  if (file) return failModule(ERROR_INVALID_PARAMETER);
  if (!(flags & LOAD_LIBRARY_AS_DATAFILE)) return LoadLibraryA(fileName);
  if (!fileName) return failModule(ERROR_INVALID_PARAMETER);
  std::string host;
  if (DWORD error = resolve(fileName, host)) return failModule(error);
  // Loaded as code already (by anyone): that module, one more user.
  if (void* handle = ::dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD)) return countUser(handle);
  return loadDataFile(host);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module) module = programBase();
  if (isDataFile(module)) {
    // Nothing of a data file's code is loaded.
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!procName) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const auto number = reinterpret_cast<UINT_PTR>(procName);
  if (number >= 0x10000) return ownExport(module, procName);
  // By ordinal: the module's own table names the export.
  const auto* table = reinterpret_cast<const OrdinalExport*>(ownExport(module, kOrdinalExportTable));
  if (table && number != 0) {
    for (std::size_t i = 0; i < 0x10000 && table[i].ordinal != 0; ++i)
      if (table[i].ordinal == number && table[i].name) return ownExport(module, table[i].name);
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (freeDataFile(module)) return TRUE;
  void* handle = nullptr;
  bool last = false;
  {
    std::lock_guard guard(tableLock);
    auto found = loadedModules().find(module);
    if (found != loadedModules().end()) {
      handle = found->second.handle;
      last = --found->second.users == 0;
      if (last) loadedModules().erase(found);
    }
  }
  if (handle) {
    if (last)
      if (DLLMAIN entry = entryOf(handle, module)) entry(module, DLL_PROCESS_DETACH, nullptr);
    // The loader unloads the object with its last reference.
    ::dlclose(handle);
    return TRUE;
  }
  std::string host;
  if (moduleFile(module, host)) return TRUE;  // linked with the program: stays
  SetLastError(ERROR_MOD_NOT_FOUND);
  return FALSE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName || namesRunningProgram(moduleName)) return programBase();
  // A loaded module found once by its bare name is taken again while it
  // stays loaded; a name with a folder leads where the root says.
  const bool bare = std::strpbrk(moduleName, "\\/:") == nullptr;
  const unsigned long long unloads = bare ? loaderUnloads() : 0;
  HMODULE kept = nullptr;
  if (bare && foundNames().take(unloads, std::string_view(moduleName), kept)) return kept;
  std::string host;
  if (DWORD error = resolve(moduleName, host)) return failModule(error);
  HMODULE base = loadedBase(host);
  if (!base) return failModule(ERROR_MOD_NOT_FOUND);
  if (bare) foundNames().keep(unloads, moduleName, base);
  return base;
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  HMODULE base = nullptr;
  if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    Dl_info info{};
    if (!moduleName || !::dladdr(moduleName, &info)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    base = static_cast<HMODULE>(info.dli_fbase);
  } else {
    base = GetModuleHandleA(moduleName);
    if (!base) return FALSE;
  }
  if (base != programBase() && !(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    Dl_info info{};
    ::dladdr(base, &info);
    const int pin = (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) ? RTLD_NODELETE : 0;
    void* handle = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | pin);
    if (!handle) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    // A pinned module stays for good and has no user to free.
    if (pin) {
      ::dlclose(handle);
    } else {
      countUser(handle);
    }
  }
  *module = base;
  return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  std::string host;
  if (!module) {
    host = runningProgram();
  } else if (!moduleFile(module, host)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string windows;
  if (platform::toWindowsPath(host, windows) != ERROR_SUCCESS) {
    // A library of the host system: shown in the system folder.
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    windows = std::string(system) + "\\" + host.substr(host.rfind('/') + 1);
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (windows.size() < size) {
    std::memcpy(fileName, windows.c_str(), windows.size() + 1);
    return static_cast<DWORD>(windows.size());
  }
  // Cut, but always ended by a NUL, so that no caller reads past the buffer.
  std::memcpy(fileName, windows.data(), size - 1);
  fileName[size - 1] = '\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

bool platform::isPlainModuleName(const std::string& name) {
  if (name.empty() || name.size() > MAX_PATH || name.front() == '.' || name.front() == '-') return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '.' && c != '-') return false;
  }
  return true;
}
