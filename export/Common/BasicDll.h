// A handle on a library loaded by name, counted per process: the first handle
// of a library loads it and runs the handler's initialize, the last one runs
// its uninitialize and unloads it. The transport list keeps one per transport
// plug-in, with TransportDllHandler as the handler.
//
// Handler needs: a default constructor, initialize(BasicDll<Handler>&) and
// uninitialize(BasicDll<Handler>&).
#pragma once

#include "export/Common/Win32Exception.h"
#include "platform/modules/modules.h"

#include <string>

// The process-wide table of loaded libraries (module -> users) and its lock,
// shared by every BasicDll.
namespace basic_dll {
void lockTable();
void unlockTable();
// The number of users after the change.
int addUser(HMODULE module);
int removeUser(HMODULE module);
int userCount(HMODULE module);
}  // namespace basic_dll

// The base of the handlers: hooks for the moment after loading and before
// unloading, both empty.
class DllHandler {
 public:
  DllHandler();
  virtual ~DllHandler();
  virtual void onLoad();
  virtual void onUnload();
};

template <class Handler>
class BasicDll {
 public:
  explicit BasicDll(const char* libraryName);
  ~BasicDll();
  BasicDll(const BasicDll&) = delete;
  BasicDll& operator=(const BasicDll&) = delete;

  // The export's address, looked up at every call; throws when missing.
  FARPROC getProcAddress(const char* name);
  HMODULE getModule() const { return module; }
  const std::string& getName() const { return libraryName; }

 private:
  std::string libraryName;
  HMODULE module = nullptr;
  Handler handler;
};

template <class Handler>
BasicDll<Handler>::BasicDll(const char* name) : libraryName(name ? name : "") {
  basic_dll::lockTable();
  try {
    // Every handle holds one load of its own, so the system's count of the
    // module always matches ours; initialize runs for the first handle only.
    module = LoadLibraryA(libraryName.c_str());
    if (!module) THROW_WIN32("BasicDll<Handler>::init() Unable to load DLL=" + libraryName, GetLastError());
    if (basic_dll::userCount(module) == 0) {
      try {
        handler.initialize(*this);
      } catch (...) {
        FreeLibrary(module);
        module = nullptr;
        throw;
      }
    }
    basic_dll::addUser(module);
  } catch (...) {
    basic_dll::unlockTable();
    throw;
  }
  basic_dll::unlockTable();
}

template <class Handler>
BasicDll<Handler>::~BasicDll() {
  if (!module) return;
  basic_dll::lockTable();
  try {
    if (basic_dll::removeUser(module) == 0) handler.uninitialize(*this);
  } catch (...) {
    // The library goes anyway.
  }
  FreeLibrary(module);
  basic_dll::unlockTable();
}

template <class Handler>
FARPROC BasicDll<Handler>::getProcAddress(const char* name) {
  FARPROC address = GetProcAddress(module, name);
  if (!address) {
    throw Win32Exception("BasicDll<Handler>::getProcAddress() Unable to get proc address=" + std::string(name ? name : ""),
                         GetLastError(), "BasicDll.h", __LINE__);
  }
  return address;
}
