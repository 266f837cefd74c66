#include "center/controls/ControlsModule.h"

#include "center/util/OwnModule.h"
#include "platform/classlib/ExtensionLink.h"
#include "platform/modules/modules.h"
#include "ui/util/CSpy.h"

#include <mutex>

namespace {

constexpr char kPrefix[] = "pnqt";
constexpr char kResourceFile[] = "actr.dll";

void anchor() {}

// Made when the library is attached and destroyed when it is detached: the
// resource library is freed first, then the library leaves the chain.
struct ModuleState {
  classlib::ExtensionLink own{center::controls::controlsModule()};
  std::mutex mutex;
  HMODULE resources = nullptr;

  ModuleState() = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;
  ~ModuleState() {
    if (resources) FreeLibrary(resources);
  }
};

ModuleState state;

using ResourceEntry = void* (*)();

void logLine(const char* text) { CSpy().OutputData(CString(text)); }

}  // namespace

namespace center::controls {

HMODULE controlsModule() {
  static const HMODULE module = [] {
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&anchor), &found);
    return found;
  }();
  return module;
}

HMODULE resourceModule() {
  std::lock_guard guard(state.mutex);
  return state.resources;
}

}  // namespace center::controls

extern "C" int InitControlsDLL() {
  try {
    std::lock_guard guard(state.mutex);
    if (!state.resources) {
      // Only by full path from this library's own folder: without that
      // folder nothing is loaded (never a search of the system's order).
      const CString folder = center::util::folderOf(center::controls::controlsModule());
      if (folder.IsEmpty()) {
        logLine("InitControlsDLL: the controls library's folder is unknown");
        return 0;
      }
      state.resources = LoadLibraryA(folder + kPrefix + kResourceFile);
      if (!state.resources) {
        logLine("InitControlsDLL: the resource library cannot be loaded");
        return 0;
      }
    }
    const auto entry = reinterpret_cast<ResourceEntry>(
        reinterpret_cast<void (*)()>(GetProcAddress(state.resources, "InitControlsResourceDLL")));
    if (!entry) {
      logLine("InitControlsDLL: the resource library has no entry");
      return 0;
    }
    // The entry links the library once and answers that link again.
    return entry() != nullptr ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
