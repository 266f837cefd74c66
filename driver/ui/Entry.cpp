// The entries of the interface library that the spooler, GDI and the print
// dialogs call by name. The load routine runs when the module loads and
// when it unloads, as the system's loader calls it.
#include "driver/ui/Library.h"

#include "platform/modules/modules.h"

namespace {

HMODULE ThisModule() {
  HMODULE found = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ThisModule), &found);
  return found;
}

}  // namespace

extern "C" BOOL DllInitialize(HMODULE module, DWORD reason, LPVOID /*reserved*/) {
  return driver::ui::InitializeLibrary(module, reason);
}

namespace {

// The loader's attach and detach calls.
struct LoadRoutine {
  LoadRoutine() { DllInitialize(ThisModule(), 1, nullptr); }
  ~LoadRoutine() { DllInitialize(ThisModule(), 0, nullptr); }
};
const LoadRoutine loadRoutine;

}  // namespace
