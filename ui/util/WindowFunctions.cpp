// Message boxes in the edition's reading order, and dialog tags: a text kept
// as a window's user data so that a library can find its dialog again.
//
// Tags are records of this library. Only records it made are ever read: a
// window's user data is taken for a tag only when it is one of the records
// listed here for that very window, and only windows of this process are
// looked at, since other programs' dialogs carry user data of their own.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/util/CSpy.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UtilityExports.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace {

// Right alignment and right-to-left reading.
constexpr UINT kRightToLeft = 0x00180000;

std::mutex tagLock;
std::set<DIALOGTAG*>& tags() {
  static auto* made = new std::set<DIALOGTAG*>;
  return *made;
}

// The tag record that the window holds, if this library made it for it.
DIALOGTAG* tagOf(HWND window) {
  auto* data = reinterpret_cast<DIALOGTAG*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  std::lock_guard guard(tagLock);
  if (!data || !tags().count(data)) return nullptr;
  return data->hWnd == window && data->nIndex == GWLP_USERDATA ? data : nullptr;
}

// Records of windows that are gone: nobody can reach them any more.
void dropTagsOfDestroyedWindows() {
  std::lock_guard guard(tagLock);
  for (auto it = tags().begin(); it != tags().end();) {
    if (IsWindow((*it)->hWnd)) {
      ++it;
    } else {
      delete *it;
      it = tags().erase(it);
    }
  }
}

struct Search {
  DIALOGTAG* wanted;
  CSpy* spy;
};

BOOL visitWindow(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  char className[16] = {};
  if (GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, "#32770") != 0) return TRUE;
  DIALOGTAG* tag = tagOf(window);
  if (!tag) return TRUE;
  CString line;
  line.Format("EnumWindowsProc, pClassHdr->szUserData: %s", tag->szUserData);  // ours: terminated
  search.spy->OutputData(line);
  line.Format("EnumWindowsProc, lParam->szUserData: %.*s", static_cast<int>(sizeof search.wanted->szUserData),
              search.wanted->szUserData);
  search.spy->OutputData(line);
  if (std::strncmp(tag->szUserData, search.wanted->szUserData, sizeof tag->szUserData) == 0) {
    BringWindowToTop(window);
    FlashWindow(window, TRUE);
  }
  return TRUE;
}

}  // namespace

extern "C" int QzvMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  HMODULE options = GetModuleHandleA(kOptionLibraryName);
  bool loaded = false;
  if (!options) {
    const CString path = util::companionPath(kOptionLibraryName);
    options = LoadLibraryA(path);
    loaded = options != nullptr;
    if (!options) MessageBoxA(nullptr, path, "ERROR", MB_OK);
  }
  if (options) {
    char language[64] = {};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(options);
    LoadStringA(options, 8003, language, sizeof language);
    AfxSetResourceHandle(previous);
    if (std::strcmp(language, "hebrew") == 0 || std::strcmp(language, "arabic") == 0) type |= kRightToLeft;
  }
  const int result = MessageBoxA(owner, text, caption, type);
  if (loaded) FreeLibrary(options);
  return result;
}

extern "C" int IsDeviceInstallInProgress() { return 0; }

extern "C" BOOL SetUserDefinedData(HWND window, LPCSTR tag) {
  dropTagsOfDestroyedWindows();
  auto record = std::unique_ptr<DIALOGTAG>(new (std::nothrow) DIALOGTAG{});
  if (!record) return FALSE;
  record->hWnd = window;
  record->dwReserved = 0;
  record->nIndex = GWLP_USERDATA;
  if (tag) std::strncpy(record->szUserData, tag, sizeof record->szUserData - 1);
  DIALOGTAG* previous = tagOf(window);
  {
    std::lock_guard guard(tagLock);
    tags().insert(record.get());
  }
  SetLastError(ERROR_SUCCESS);
  const LONG_PTR old = SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.get()));
  if (old == 0 && GetLastError() != ERROR_SUCCESS) {
    std::lock_guard guard(tagLock);
    tags().erase(record.get());
    return FALSE;
  }
  // The tag it replaces is ours to free.
  if (previous && reinterpret_cast<LONG_PTR>(previous) == old) {
    std::lock_guard guard(tagLock);
    tags().erase(previous);
    delete previous;
  }
  record.release();
  return TRUE;
}

extern "C" BOOL FindDlgWindow(DIALOGTAG* record) {
  if (!record) return FALSE;
  CSpy spy;
  CString line;
  line.Format("FindDlgWindow: %.*s", static_cast<int>(sizeof record->szUserData), record->szUserData);
  spy.OutputData(line);
  Search search{record, &spy};
  EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&search));
  return TRUE;
}
