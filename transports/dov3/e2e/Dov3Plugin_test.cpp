// The plug-in PNQThbn3 loaded by name as the service library's transport
// loader loads it: its exports, and the uninstallation that unregisters
// this host from every device it registered with, against simulated
// devices in a program of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/PropertyKeys.h"
#include "service/model/PropertyText.h"
#include "sim/testing/SimProgram.h"

namespace {

using TextExport = int (*)(char*, DWORD, DWORD*);
using PlainExport = int (*)();
using ObjectExport = void* (*)();

template <class Function>
Function exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct Plugin {
  Plugin() : module(LoadLibraryA("PNQThbn3.dll")) {}
  ~Plugin() {
    if (module) FreeLibrary(module);
  }
  HMODULE module;
};

TEST(Dov3PluginTest, TheNineExportsAnswerAsTheCoreExpects) {
  Plugin plugin;
  ASSERT_NE(plugin.module, nullptr) << GetLastError();
  for (const char* name : {"TransportInitialize", "TransportUninitialize", "TransportGetName", "TransportGetInfo",
                           "TransportInstall", "TransportUninstall", "TransportGetConnectionManager",
                           "TransportGetVisitorManager", "TransportGetDiscoverer"})
    EXPECT_NE(GetProcAddress(plugin.module, name), nullptr) << name;

  const std::string info = "<Transport>DOV3</Transport><TransportType>NETWORK_TRANSPORT</TransportType>";
  const struct {
    const char* name;
    DWORD size;
    int result;
    DWORD needed;
    std::string text;
  } cases[] = {
      {"TransportGetName", 4, 122, 5, ""},
      {"TransportGetName", 5, 0, 5, "DOV3"},
      {"TransportGetInfo", 75, 122, 76, ""},
      {"TransportGetInfo", 256, 0, 76, info},
  };
  // Called without TransportInitialize, as the core does when it adds the
  // transport to its lists.
  for (const auto& c : cases) {
    char buffer[256] = {};
    DWORD needed = 0;
    EXPECT_EQ(exportOf<TextExport>(plugin.module, c.name)(buffer, c.size, &needed), c.result) << c.name << c.size;
    EXPECT_EQ(needed, c.needed) << c.name << c.size;
    EXPECT_EQ(std::string(buffer), c.text) << c.name << c.size;
  }
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportInitialize")(), 0);
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportInstall")(), 0);
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportUninitialize")(), 0);
}

std::string deviceText(std::uint32_t address, DWORD handle) {
  std::string text;
  setStringProperty(text, PropertyKey::Device, "CpdHid");
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(text, PropertyKey::IpPort, 9100);
  setLongProperty(text, PropertyKey::Handle, static_cast<LONG>(handle));
  return text;
}

// The registrations an earlier run recorded are undone at uninstallation,
// on a library loaded for that call only.
TEST(Dov3PluginTest, UninstallUnregistersTheHostFromEveryRecordedDevice) {
  platform::net::testing::NetStage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  using platform::net::testing::dotted;
  sim::testing::SimProgram device("dov3uninstall", {"net add a dov3 " + dotted(stage.device), "net start a",
                                                    "net add b dov3 " + dotted(stage.otherDevice), "net start b"});
  ASSERT_TRUE(device.isReady());
  Plugin plugin;
  ASSERT_NE(plugin.module, nullptr) << GetLastError();
  // The settings as the plug-in sees them (its module names the product).
  Localize::createInstance(plugin.module);
  {
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Dov3\\RegisteredHids\\", "18433", deviceText(stage.device, 0x4801), 0));
    ASSERT_TRUE(settings.setString("Dov3\\RegisteredHids\\", "18434", deviceText(stage.otherDevice, 0x4802), 0));
  }
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportUninstall")(), 0);
  for (const char* name : {"a", "b"}) {
    EXPECT_EQ(device.command(std::string("net registrations ") + name), "ok 1") << name;
    const std::string registration = device.command(std::string("net registration ") + name + " 0");
    EXPECT_EQ(registration.rfind("ok unregister ", 0), 0u) << registration;
  }
  Localize::destroyInstance();
}

}  // namespace
