// The printer utility library's process-wide state: the debug log, the
// option lookup, the usage recorder, the session's window object and the
// resource and bitmap companions loaded from the library's own folder.
// Everything here is touched on the host's user-interface thread only.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/SkinColours.h"

#include <string>

class CXKUTabDlg;

extern CSpy g_XkuSpy;
extern QzvProduct g_XkuProduct;
// The result argument of every text option lookup of the library.
extern CString g_XkuSetting;
extern ActivityTracker g_XkuActivity;
extern CString g_sPrinterTitle;
// The session's window object: the exports' pointer and the one the pages
// and wizards reach the window through. Both name the same object.
extern CXKUTabDlg* theCXKUTabDlg;
extern CXKUTabDlg* g_pXKUTabDlg;
extern HMODULE g_hXkuResDll;
extern HMODULE g_hXkuBmpDll;
// The root folder of the installation medium, filled by the post-install
// wizard once it has found the medium; empty until then.
extern char g_szMediaRootPath[MAX_PATH];

namespace utility {

inline constexpr const char* kResourceLibraryName = "pnqtxkur.dll";
inline constexpr const char* kBitmapLibraryName = "pnqtxkub.dll";
inline constexpr const char* kHelpFileName = "pnqtxku.hlp";

// The edition's option `name` as text ("ERROR" for one it does not define).
inline CString Option(LPCSTR name) {
  CString value;
  g_XkuProduct.GetSetting(name, value);
  return value;
}

// The edition's option `name` as a number (0 for one it does not define).
inline DWORD OptionNumber(LPCSTR name) {
  DWORD value = 0;
  g_XkuProduct.GetSetting(name, value);
  return value;
}

// This library's folder in Windows form with its final backslash, from its
// own module handle; empty when it cannot be told.
std::string OwnFolder();
// The folder of the loaded module `name`, else this library's folder.
std::string FolderOfModule(const char* name);

// Loads the resource library once (FALSE when it cannot be loaded) and
// makes it the module's resources; then the bitmap library once, whose
// absence is told in a message box and borne.
BOOL LoadCompanionLibraries();
void FreeResourceLibrary();
void FreeBitmapLibrary();

// A session's window object that ended while code of it may still be on
// the stack: it is deleted when the outermost export or message filter
// returns, and the resource library freed after it.
// A session is retired once: later closers find it ended.
void RetireSession(CXKUTabDlg* session);
// True from a session's retirement until it has been deleted.
bool Retired(const CXKUTabDlg* session);
// A modeless window of the session whose window is gone while its handlers
// may still be on the stack: deleted when the retired sessions are.
void RetireWindow(CWnd* window);
// Counts the exports and filter calls on the stack.
class CallScope {
 public:
  CallScope();
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};
// A loop of the library's own below a message handler (a modal dialog, a
// wait for a program): a session ended inside it is deleted by the next
// export or filter call, once the handler has returned, not when the loop
// ends.
class LoopScope {
 public:
  LoopScope();
  ~LoopScope();
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;
};
// Tells the person, in a message box over `owner` under its title, that a
// setting was not stored, with the system's text of `error`. The box runs
// as a loop of the library's own.
void TellNotStored(CWnd& owner, DWORD error);
// Deletes retired sessions now (the library's unloading, the host's end).
void CollectRetiredSessions();
// True inside the outermost export or filter call: no window of the
// library runs a loop of its own below it.
bool Outermost();

}  // namespace utility
