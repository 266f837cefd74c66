// The service library PNQTserv loaded by name, as the communication server
// loads it, with its exports found by name: what the transports' end-to-end
// tests drive. Header only.
#pragma once

#include <gtest/gtest.h>

#include "export/Common/Localize.h"
#include "platform/modules/modules.h"

namespace service_testing {

class LoadedService {
 public:
  LoadedService() : handle(LoadLibraryA("PNQTserv.dll")) {
    EXPECT_NE(handle, nullptr) << GetLastError();
    // The test's own registry helpers address the library's sections.
    Localize::createInstance(handle);
  }
  ~LoadedService() {
    Localize::destroyInstance();
    if (handle) FreeLibrary(handle);
  }
  LoadedService(const LoadedService&) = delete;
  LoadedService& operator=(const LoadedService&) = delete;

  template <class Function>
  Function get(const char* name) const {
    FARPROC address = GetProcAddress(handle, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }

  HMODULE handle;
};

}  // namespace service_testing
