/*
 * Finds the folder of the library this code is linked into and builds full paths to other
 * libraries there. The address of a local function leads to the module, the module to its folder,
 * and companionPath joins that folder to a name that passed isBareFileName. An empty string stands
 * for failure along this path, and loadCompanion turns it into a null handle with an error code.
 */
#include "ui/util/CompanionLibrary.h"

#include "platform/modules/modules.h"

#include <cstring>
#include <string>

namespace {

void anchor() {}

}  // namespace

namespace util {

HMODULE moduleOf(void (*function)()) {
  HMODULE found = nullptr;
  // The reference count is left unchanged, so callers must not free the handle. A failed lookup
  // leaves `found` null.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(function), &found);
  return found;
}

std::string moduleFolder(HMODULE module) {
  // A null module would name the running program, never the library asking.
  if (!module) return std::string();
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A length equal to the buffer size means that the path was cut off, so it is refused too.
  if (length == 0 || length >= sizeof path) return std::string();
  const std::string full(path, length);
  const std::size_t cut = full.find_last_of('\\');
  return cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
}

HMODULE utilityModule() {
  static const HMODULE module = moduleOf(&anchor);
  return module;
}

CString utilityFolder() {
  const std::string folder = moduleFolder(utilityModule());
  return folder.empty() ? CString() : CString(folder.substr(0, folder.size() - 1).c_str());
}

bool isBareFileName(LPCSTR name) {
  if (!name || !*name) return false;
  if (std::strpbrk(name, "\\/:")) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

bool hasParentStep(const std::string& path) {
  std::size_t start = 0;
  // In "a\..", the second step runs from 2 to 4 and matches. "a..b" is a single step of four
  // characters and does not.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (end - start == 2 && path.compare(start, 2, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool isRelativeFolder(LPCSTR folder) {
  if (!folder || !*folder || folder[0] == '\\' || folder[0] == '/' || std::strchr(folder, ':')) return false;
  return !hasParentStep(folder);
}

CString companionPath(LPCSTR name) {
  if (!isBareFileName(name)) return CString();
  const CString folder = utilityFolder();
  return folder.IsEmpty() ? CString() : folder + "\\" + name;
}

HMODULE loadCompanion(LPCSTR name) {
  const CString path = companionPath(name);
  if (path.IsEmpty()) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return LoadLibraryA(path);
}

}  // namespace util
