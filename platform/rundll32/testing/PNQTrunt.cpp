// A library whose entry rundll32's tests run: it writes what it was given
// into "rundll32/entry.log" of the root, one line:
//   <window given 0/1> <instance is this library 0/1> <show> <rest>
#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <fstream>
#include <string>

extern "C" __attribute__((visibility("default"))) void TestEntry(HWND window, HINSTANCE instance, LPSTR rest,
                                                                 int show) {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&TestEntry), &self);
  std::ofstream log(platform::rootPath() + "/rundll32/entry.log", std::ios::app);
  log << (window ? 1 : 0) << ' ' << (instance == reinterpret_cast<HINSTANCE>(self) ? 1 : 0) << ' ' << show << ' '
      << (rest ? rest : "(null)") << '\n';
}
