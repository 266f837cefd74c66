/*
 * Attaching derives the folder and prefix from the module's own path, loads the string library
 * found there and reads the summary font from it. The initialized mark is set last, so a failed
 * attach leaves it false and a later detach has nothing to undo. Detaching ends the preferences
 * first, then releases the lock and the strings.
 */
#include "driver/ui/Library.h"

#include "driver/ui/Preferences.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <cstring>

namespace driver::ui {
namespace {

constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;
constexpr size_t kModuleNameMax = 128;

// The first 16-bit value of an RCDATA item of the string library, or
// `fallback` when it is missing or too short.
int ReadRcWord(HMODULE module, int id, int fallback) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
  // An item shorter than two bytes would make the copy below read past its end.
  if (!found || SizeofResource(module, found) < sizeof(WORD)) return fallback;
  const void* data = LockResource(LoadResource(module, found));
  if (!data) return fallback;
  WORD value = 0;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

// Built on first call, so static initialisers in other files can use it in whatever order they
// run.
LibraryState& Library() {
  static LibraryState state;
  return state;
}

BOOL InitializeLibrary(HMODULE module, DWORD reason) {
  LibraryState& state = Library();
  if (reason == kProcessDetach) {
    if (!state.initialized) return TRUE;
    // The preferences' last PPInit is matched before the library goes.
    EndPreferences();
    DeleteCriticalSection(&state.lock);
    if (state.strings) FreeLibrary(state.strings);
    state.strings = nullptr;
    state.initialized = false;
    return TRUE;
  }
  if (reason != kProcessAttach) return TRUE;
  // A second attach would take another reference to the strings and initialise the lock twice.
  if (state.initialized) return TRUE;

  state.module = module;
  char path[kModuleNameMax + 1] = {};
  DWORD length = GetModuleFileNameA(module, path, kModuleNameMax);
  // Zero means failure, and a length at the limit means the path was cut; 127 characters is the
  // longest accepted.
  if (length == 0 || length >= kModuleNameMax) return FALSE;
  std::string full(path, length);
  // For example, "C:\drv\PNQTUI5C.dll" gives the folder "C:\drv\", the prefix "PNQT" and the
  // strings path "C:\drv\PNQTSTRN.DLL".
  size_t cut = full.find_last_of("\\:");
  state.directory = cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
  state.prefix = name.substr(0, 4);
  const std::string stringsPath = state.directory + state.prefix + "STRN.DLL";
  if (stringsPath.size() > kModuleNameMax) return FALSE;

  state.strings = LoadLibraryA(stringsPath.c_str());
  if (!state.strings) return FALSE;
  char face[129] = {};
  LoadStringA(state.strings, 500, face, sizeof face);
  state.fontFace = face;
  state.fontCharset = ReadRcWord(state.strings, 502, 0);
  state.fontPointSize = ReadRcWord(state.strings, 501, 0);
  InitializeCriticalSection(&state.lock);
  state.initialized = true;
  return TRUE;
}

// Needs a successful attach, which creates the critical section. The same thread may nest these
// scopes.
LibraryLock::LibraryLock() { EnterCriticalSection(&Library().lock); }
LibraryLock::~LibraryLock() { LeaveCriticalSection(&Library().lock); }

}  // namespace driver::ui
