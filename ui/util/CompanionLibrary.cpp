#include "ui/util/CompanionLibrary.h"

#include "platform/modules/modules.h"

#include <cstring>

namespace util {

HMODULE utilityModule() {
  static const HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&utilityModule), &found);
    return found;
  }();
  return module;
}

CString utilityFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(utilityModule(), path, sizeof path);
  if (length == 0 || length >= sizeof path) return CString();
  const CString file(path, static_cast<int>(length));
  const int cut = file.ReverseFind('\\');
  return cut < 0 ? CString() : file.Left(cut);
}

bool isBareFileName(LPCSTR name) {
  if (!name || !*name) return false;
  if (std::strpbrk(name, "\\/:")) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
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
