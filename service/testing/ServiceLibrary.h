// The service library as the communication server uses it, for tests:
// PNQTserv loaded by name through the platform's module loader and its
// exports found by name. The test program's own foundation objects are set
// up for the library's module, so that the test's registry helpers (device
// records, transport lists, settings) address the library's sections.
#pragma once

#include "platform/base/base.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

class ServiceLibrary {
 public:
  ServiceLibrary();
  ~ServiceLibrary();
  ServiceLibrary(const ServiceLibrary&) = delete;
  ServiceLibrary& operator=(const ServiceLibrary&) = delete;

  HMODULE module() const { return handle; }

  // The export of that name as its own type (null, and a test failure, when
  // the library does not export it).
  template <class Function>
  Function get(const char* name) const {
    FARPROC address = GetProcAddress(handle, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }

  // The library's registry paths: the module's Local section, the Shared
  // section, the Runtime key of its Local section.
  std::string localSection() const;
  std::string sharedSection() const;
  std::string runtimeKey() const;

  // Turns the "Server" and "COMServer" channels on and makes the log file,
  // so that the library writes its log; logText reads it.
  void enableLog();
  std::string logText() const;

  // The library's log file (a Windows path).
  static std::string logFile();
  // The host path of the library's file.
  static std::string hostFile();

 private:
  HMODULE handle = nullptr;
};

// The export `name` of the library, typed by its declaration in QmxApi.h.
#define QMX(library, name) (library).get<decltype(&name)>(#name)
