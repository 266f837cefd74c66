/*
 * Finds the module this code is linked into and builds companion paths from its folder, so the
 * suffix atg.dll gives pnqtatg.dll there.
 */
#include "center/tasks/TasksModule.h"

#include "center/tasks/TaskTexts.h"
#include "center/util/OwnModule.h"
#include "platform/modules/modules.h"

namespace center::tasks {

HMODULE ownModule() {
  static const HMODULE module = [] {
    HMODULE found = nullptr;
    // Looked up by an address inside the module, without raising its reference count, so no
    // release is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ownModule), &found);
    return found;
  }();
  return module;
}

CString ownFolder() { return center::util::folderOf(ownModule()); }

CString companionPath(const char* suffix) {
  const CString folder = ownFolder();
  if (folder.IsEmpty()) return CString();
  return folder + kPrefix + suffix;
}

CHiddenWnd& hiddenWindow() {
  static CHiddenWnd window;
  return window;
}

}  // namespace center::tasks
