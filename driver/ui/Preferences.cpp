/*
 * Loads the preferences library on first need, keeps its entry points in one shared state, and
 * uses them to fetch strings and default settings. The module handle marks the library as in use:
 * it is set only once the six entries are found, and cleared together with them. Functions ending
 * in "Locked" expect the caller to hold the mutex, which is not recursive. After an end, the next
 * request loads and initialises again.
 */
#include "driver/ui/Preferences.h"

#include "driver/ui/Library.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace driver::ui {
namespace {

// Guards the library's handles and entries; never held across the
// preferences dialog.
std::mutex preferencesLock;

// A missing name gives null, which the loading chain tests. The intermediate cast bridges two
// unrelated function pointer types.
template <typename Function>
Function entryOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void forgetEntries(PreferencesState& state) {
  state.getStringSize = nullptr;
  state.loadString = nullptr;
  state.init = nullptr;
  state.start = nullptr;
  state.defaultGenDevMode = nullptr;
  state.terminate = nullptr;
}

// With prefix "PNQT" the paths end in PNQTPRP.DLL and PNQTPRPB.DLL. After a failure the module
// stays null, so the next call tries again.
void loadLocked(PreferencesState& state) {
  if (state.module) return;
  const LibraryState& library = Library();
  const std::string path = library.directory + library.prefix + "PRP.DLL";
  const std::string bitmapPath = library.directory + library.prefix + "PRPB.DLL";

  // The current directory belongs to the whole process, so it is saved here and put back whether
  // or not the load succeeds.
  char saved[256] = {};
  const DWORD savedLength = GetCurrentDirectoryA(sizeof saved, saved);
  if (!library.directory.empty()) SetCurrentDirectoryA(library.directory.c_str());
  HMODULE module = LoadLibraryA(path.c_str());
  if (module) {
    // In this order, up to the first that is missing.
    bool complete = false;
    do {
      if (!(state.getStringSize = entryOf<PPGetStringSizeFunction>(module, "PPGetStringSize"))) break;
      if (!(state.loadString = entryOf<PPLoadStringFunction>(module, "PPLoadString"))) break;
      if (!(state.init = entryOf<PPInitFunction>(module, "PPInit"))) break;
      if (!(state.start = entryOf<PPStartFunction>(module, "PPStart"))) break;
      if (!(state.defaultGenDevMode = entryOf<PPDefaultGenDevModeFunction>(module, "PPDefaultGenDevMode"))) break;
      if (!(state.terminate = entryOf<PPTerminateFunction>(module, "PPTerminate"))) break;
      complete = true;
    } while (false);
    if (complete) {
      state.module = module;
      // PPInit runs with the mutex held, so it must not call back into a function here that locks.
      state.init();
      state.bitmaps = LoadLibraryA(bitmapPath.c_str());
    } else {
      char text[96];
      // The error code is read before the message box and FreeLibrary can replace it; a missing
      // entry gives 127.
      std::snprintf(text, sizeof text, "Can not find function.  Using defaults.  Error: %d",
                    static_cast<int>(GetLastError()));
      MessageBoxA(nullptr, text, text, MB_OK);
      forgetEntries(state);
      FreeLibrary(module);
    }
  }
  // A result of zero is a failure, and one not below the buffer size means the path did not fit.
  // In both cases there is nothing to restore.
  if (savedLength > 0 && savedLength < sizeof saved) SetCurrentDirectoryA(saved);
}

// The module test pairs each PPTerminate with one PPInit, so ending twice is harmless.
void endLocked(PreferencesState& state) {
  if (!state.module) return;
  state.terminate();
  // The libraries stay loaded: a page of another sheet of this process may
  // still hold the entries.
  forgetEntries(state);
  state.module = nullptr;
  state.bitmaps = nullptr;
}

}  // namespace

PreferencesState& Preferences() {
  static PreferencesState state;
  return state;
}

void LoadPreferencesLibrary() {
  std::lock_guard<std::mutex> guard(preferencesLock);
  loadLocked(Preferences());
}

// Loads first if needed, so PPTerminate runs even when nothing was in use; PPInit then comes just
// before it.
void TerminatePreferences() {
  std::lock_guard<std::mutex> guard(preferencesLock);
  loadLocked(Preferences());
  endLocked(Preferences());
}

void EndPreferences() {
  std::lock_guard<std::mutex> guard(preferencesLock);
  endLocked(Preferences());
}

std::optional<std::string> PreferencesString(int id, TZDEVMODE* tz) {
  PPGetStringSizeFunction getStringSize = nullptr;
  PPLoadStringFunction loadString = nullptr;
  {
    // The entries are copied under the mutex and called after its release. The copies stay
    // callable after an end, because ending does not unload the library.
    std::lock_guard<std::mutex> guard(preferencesLock);
    loadLocked(Preferences());
    getStringSize = Preferences().getStringSize;
    loadString = Preferences().loadString;
  }
  if (!getStringSize || !loadString) return std::nullopt;
  if (!tz) tz = &Preferences().tz;
  const int size = getStringSize(id, tz);
  // A size beyond reason is as good as none.
  if (size < 0 || size > 65536) return std::nullopt;
  // The extra byte guarantees a terminator whatever the entry writes: size 5 gives a block of 6
  // whose last byte is zeroed again after the call. Size 0 gives an empty string, not a missing
  // one.
  std::vector<char> block(static_cast<std::size_t>(size) + 1, '\0');
  loadString(block.data(), id, tz);
  block.back() = '\0';
  return std::string(block.data());
}

void SetDefaultDevmode(DriverDevmode& record) {
  const std::string folder = DriverFolder();
  const std::string prefix = Library().prefix;
  // With no driver folder both handles stay null and are passed on as such.
  HMODULE resources = folder.empty() ? nullptr : LoadLibraryA((folder + prefix + "PCFG.dll").c_str());
  HMODULE config = folder.empty() ? nullptr : LoadLibraryA((folder + prefix + "cfg.dll").c_str());
  LoadPreferencesLibrary();
  // The preferences' entry is null when their library could not be used. The model libraries are
  // needed only for this call and are released right after it.
  driver::SetDefaultDevmode(record, resources, config, Preferences().defaultGenDevMode);
  if (resources) FreeLibrary(resources);
  if (config) FreeLibrary(config);
}

}  // namespace driver::ui
