// The interface library's process state: its module, folder and prefix, the
// string library that holds its page template, texts and pictures, the
// summary font, and the lock that the upgrade, the printer event and the
// lifetime page counter share. Made when the library loads and ended when
// it unloads (DllInitialize).
#pragma once

#include "platform/base/base.h"

#include <string>

namespace driver::ui {

struct LibraryState {
  HMODULE module = nullptr;
  // The module's folder in Windows form, up to and including the last "\"
  // or ":", and the first four characters of its file name.
  std::string directory;
  std::string prefix;
  // prefix + "STRN.DLL" from the library's folder.
  HMODULE strings = nullptr;
  // Summary font: face (string 500), point size (RCDATA 501), character
  // set (RCDATA 502).
  std::string fontFace;
  int fontPointSize = 0;
  int fontCharset = 0;
  CRITICAL_SECTION lock{};
  bool lockReady = false;
  // The load routine succeeded: the module name was read and the string
  // library loaded.
  bool initialized = false;
};

// The state of this process's library (valid between attach and detach).
LibraryState& Library();

// The load routine's work: reason 1 (process attach) fills the state and
// answers TRUE only when the module name was read and the string library
// loaded; reason 0 (process detach) ends it; other reasons answer TRUE.
BOOL InitializeLibrary(HMODULE module, DWORD reason);

// True when the load routine succeeded; else false with
// ERROR_DLL_INIT_FAILED.
bool LibraryReady();

// Holds the library's lock for a scope.
class LibraryLock {
 public:
  LibraryLock();
  ~LibraryLock();
  LibraryLock(const LibraryLock&) = delete;
  LibraryLock& operator=(const LibraryLock&) = delete;
};

}  // namespace driver::ui
