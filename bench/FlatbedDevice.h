// What the scan benchmarks share: the simulated all-in-one on USB with the
// default page on its glass, the communication server registered and the
// client library started and told to discover it, once per program; and a
// library loaded by name. Header only.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "sim/Flatbed.h"
#include "sim/SimDevice.h"

#include <memory>

namespace bench {

struct Library {
  explicit Library(const char* file) : module(LoadLibraryA(file)) {}
  ~Library() {
    if (module) FreeLibrary(module);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  template <class Function>
  Function get(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  HMODULE module;
};

// The device's port name as the scan core takes it.
inline constexpr const char* kFlatbedDevice = "USB001";

struct FlatbedDevice {
  FlatbedDevice() {
    com_testing::registerServer();
    com_testing::useUsbTransport();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    sim::Config config;
    config.recordTransfers = false;
    config.recordPrintData = false;
    device = std::make_unique<sim::SimDevice>(config);
    device->plugIn();
    device->setGlass(sim::Glass::defaultPage());
    client = std::make_unique<Library>("PNQTcomc.dll");
    started = client->module && client->get<decltype(&QmxInitialize)>("QmxInitialize")() == 0 &&
              client->get<decltype(&QmxGetClientId)>("QmxGetClientId")(&clientId, nullptr) == 0 &&
              client->get<decltype(&QmxDiscovery)>("QmxDiscovery")(clientId, "USB1", "") == 0;
    CreateDirectoryA("C:\\Bench", nullptr);
  }
  std::unique_ptr<sim::SimDevice> device;
  std::unique_ptr<Library> client;
  bool started = false;
  DWORD clientId = 0;
};

// The program's one device.
inline FlatbedDevice& flatbedDevice() {
  static FlatbedDevice instance;
  return instance;
}

}  // namespace bench
