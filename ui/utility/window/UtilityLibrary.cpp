#include "ui/utility/window/UtilityLibrary.h"

#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

CSpy g_XkuSpy;
QzvProduct g_XkuProduct;
CString g_XkuSetting;
ActivityTracker g_XkuActivity;
CString g_sPrinterTitle;
CXKUTabDlg* theCXKUTabDlg = nullptr;
CXKUTabDlg* g_pXKUTabDlg = nullptr;
HMODULE g_hXkuResDll = nullptr;
HMODULE g_hXkuBmpDll = nullptr;
char g_szMediaRootPath[MAX_PATH] = {};

namespace utility {
namespace {

using InitResourceChainFunction = void (*)();

void anchor() {}

int callDepth = 0;
std::vector<std::unique_ptr<CXKUTabDlg>> retired;
// The sessions being deleted: their children's ends may report again.
std::vector<const CXKUTabDlg*> collecting;
std::vector<std::unique_ptr<CWnd>> retiredWindows;
bool freeResourcesWhenCollected = false;

// The edition's option library, held from the first session until this
// library goes: every font and option lookup of a session asks for it, and
// without a holder it would be loaded with a session's first font and
// unloaded with its last, at every opening. Declared before the collector,
// so that it goes after the sessions the collector deletes.
struct OptionLibraryHold {
  HMODULE module = nullptr;
  ~OptionLibraryHold() {
    if (module) FreeLibrary(module);
  }
} optionLibraryHold;

// Deletes what the session left when the library goes.
struct UnloadCollector {
  ~UnloadCollector() { CollectRetiredSessions(); }
} unloadCollector;

}  // namespace

std::string OwnFolder() { return util::moduleFolder(util::moduleOf(&anchor)); }

std::string FolderOfModule(const char* name) {
  HMODULE module = GetModuleHandleA(name);
  return module ? util::moduleFolder(module) : OwnFolder();
}

BOOL LoadCompanionLibraries() {
  const std::string folder = OwnFolder();
  const std::string resources = folder + kResourceLibraryName;
  g_XkuSpy.OutputData(CString("fullpath"));
  g_XkuSpy.OutputData(CString(resources.c_str()));
  // A session that ended but is not collected yet still frees the library
  // it used: the new session keeps it instead.
  freeResourcesWhenCollected = false;
  // Companions come from this library's own folder by full path, never
  // through the search path, and once: a second load would leak a
  // reference that the end of the session never gives back.
  if (!g_hXkuResDll && !folder.empty()) g_hXkuResDll = LoadLibraryA(resources.c_str());
  if (!g_hXkuResDll) {
    g_XkuSpy.OutputData(CString("XKU Res DLL not loaded"));
    return FALSE;
  }
  AfxSetResourceHandle(g_hXkuResDll);
  // Without it the fonts and lookups report the missing library as before.
  if (!optionLibraryHold.module) optionLibraryHold.module = util::loadCompanion(kOptionLibraryName);
  if (!g_hXkuBmpDll) {
    if (!folder.empty()) g_hXkuBmpDll = LoadLibraryA((folder + kBitmapLibraryName).c_str());
    if (!g_hXkuBmpDll) {
      MessageBoxA(nullptr, "XKU Bitmap DLL not loaded", "ERROR", MB_OK);
    } else if (auto chain = reinterpret_cast<InitResourceChainFunction>(
                   reinterpret_cast<void (*)()>(GetProcAddress(g_hXkuBmpDll, "InitResourceChain")))) {
      chain();
    }
  }
  return TRUE;
}

void FreeResourceLibrary() {
  if (!g_hXkuResDll) return;
  FreeLibrary(g_hXkuResDll);
  g_hXkuResDll = nullptr;
  AfxSetResourceHandle(AfxGetInstanceHandle());
}

void FreeBitmapLibrary() {
  if (!g_hXkuBmpDll) return;
  FreeLibrary(g_hXkuBmpDll);
  g_hXkuBmpDll = nullptr;
}

bool Retired(const CXKUTabDlg* session) {
  const auto same = [session](const auto& each) { return &*each == session; };
  return std::any_of(retired.begin(), retired.end(), same) ||
         std::find(collecting.begin(), collecting.end(), session) != collecting.end();
}

void RetireSession(CXKUTabDlg* session) {
  if (!session || Retired(session)) return;
  retired.emplace_back(session);
  freeResourcesWhenCollected = true;
  // A message of the host's loop brings the filter, which collects.
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void RetireWindow(CWnd* window) {
  if (!window) return;
  retiredWindows.emplace_back(window);
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void CollectRetiredSessions() {
  // A window may have belonged to a retired session: it goes first.
  auto windows = std::move(retiredWindows);
  retiredWindows.clear();
  windows.clear();
  if (retired.empty()) return;
  // Windows go before the resources they were made from.
  auto ended = std::move(retired);
  retired.clear();
  const std::size_t mark = collecting.size();
  for (const auto& session : ended) collecting.push_back(session.get());
  ended.clear();
  collecting.resize(mark);
  if (freeResourcesWhenCollected && !theCXKUTabDlg) FreeResourceLibrary();
  freeResourcesWhenCollected = false;
}

bool Outermost() { return callDepth == 1; }

CallScope::CallScope() { ++callDepth; }

CallScope::~CallScope() {
  if (--callDepth == 0) CollectRetiredSessions();
}

LoopScope::LoopScope() { ++callDepth; }

// The thread message that RetireSession posted brings the filter, which
// collects.
LoopScope::~LoopScope() { --callDepth; }

void TellNotStored(CWnd& owner, DWORD error) {
  char text[512] = {};
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                      nullptr))
    std::snprintf(text, sizeof text, "Error %lu", static_cast<unsigned long>(error));
  CString caption;
  owner.GetWindowText(caption);
  const LoopScope loop;
  owner.MessageBox(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace utility
