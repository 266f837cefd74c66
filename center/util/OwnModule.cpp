// The center utilities are an extension module of the class library: from
// its loading to its unloading the library is in the chain that the
// process's code searches for resources by id.
#include "center/util/OwnModule.h"

#include "platform/classlib/ExtensionLink.h"
#include "platform/modules/modules.h"


namespace center::util {

HMODULE ownModule() {
  static const HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

CString ownFolder() { return folderOf(ownModule()); }

CString folderOf(HMODULE module) {
  if (!module) return CString();
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  if (length == 0 || length >= sizeof path) return CString();
  const CString file(path, static_cast<int>(length));
  const int cut = file.ReverseFind('\\');
  return cut < 0 ? CString() : file.Left(cut + 1);
}

}  // namespace center::util

namespace {

const classlib::ExtensionLink joined(center::util::ownModule());

}  // namespace
