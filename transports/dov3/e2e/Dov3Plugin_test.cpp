// The plug-in PNQThbn3 loaded by name as the service library's transport
// loader loads it: its exports, and the uninstallation that unregisters
// this host from every device it registered with, against simulated
// devices in a program of their own.
#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/firewall/firewall.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/testing/SimProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TextExport = DWORD (*)(char*, DWORD, DWORD*);
using PlainExport = DWORD (*)();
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
  for (const char* name :
       {"TransportInitialize", "TransportUninitialize", "TransportGetName", "TransportGetInfo", "TransportInstall",
        "TransportUninstall", "TransportGetConnectionManager", "TransportGetVisitorManager", "TransportGetDiscoverer"})
    EXPECT_NE(GetProcAddress(plugin.module, name), nullptr) << name;

  const std::string info = "<Transport>DOV3</Transport><TransportType>NETWORK_TRANSPORT</TransportType>";
  const struct {
    const char* name;
    DWORD size;
    DWORD result;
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
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportUninitialize")(), 0);
}

// Installation opens the (stand-in) firewall for the program that installs,
// under the product's model name; without that name it fails with the
// localisation's error and adds nothing.
TEST(Dov3PluginTest, InstallationAddsTheInstallingProgramToTheFirewall) {
  Plugin plugin;
  ASSERT_NE(plugin.module, nullptr) << GetLastError();
  const auto install = exportOf<PlainExport>(plugin.module, "TransportInstall");
  EXPECT_NE(install(), 0);
  EXPECT_TRUE(platform::firewall::authorizedApplications().empty());
  Localize::createInstance(plugin.module);  // the settings the plug-in reads
  ASSERT_TRUE(QmxSettings().setString("Runtime\\", "DefaultModelName", "Model X", 0));
  Localize::destroyInstance();
  EXPECT_EQ(install(), 0);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const auto applications = platform::firewall::authorizedApplications();
  ASSERT_EQ(applications.size(), 1u);
  EXPECT_EQ(applications[0].path, path);
  EXPECT_EQ(applications[0].name, "Model X Server");
  EXPECT_FALSE(applications[0].enabled);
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

// The core's road into the plug-in: its connection manager hands out one
// shared print connection of a device for both print kinds (made by the
// bidi request), which carries
// a job to the device; its visitor manager answers a name it does not know
// with a visitor that does nothing (result 1); a kind no factory makes is
// the null connection.
TEST(Dov3PluginTest, TheManagersOfTheLoadedPluginCarryAJobToTheDevice) {
  platform::net::testing::NetStage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  using platform::net::testing::dotted;
  sim::testing::SimProgram device("dov3managers",
                                  {"net add p dov3 " + dotted(stage.device), "net set p tickle 0", "net start p"});
  ASSERT_TRUE(device.isReady());
  Plugin plugin;
  ASSERT_NE(plugin.module, nullptr) << GetLastError();
  ASSERT_EQ(exportOf<PlainExport>(plugin.module, "TransportInitialize")(), 0);
  auto* connections = exportOf<ConnectionManager* (*)()>(plugin.module, "TransportGetConnectionManager")();
  auto* visitors = exportOf<VisitorManager* (*)()>(plugin.module, "TransportGetVisitorManager")();
  ASSERT_NE(connections, nullptr);
  ASSERT_NE(visitors, nullptr);
  EXPECT_EQ(exportOf<ConnectionManager* (*)()>(plugin.module, "TransportGetConnectionManager")(), connections);

  std::string text;
  setStringProperty(text, PropertyKey::Device, "CpdPrinter");
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(stage.device));
  setLongProperty(text, PropertyKey::IpPort, 9100);
  setLongProperty(text, PropertyKey::ChannelId, 1);
  EXPECT_EQ(connections->doGet(nullptr, text, "print")->getName(), "null") << "print shares what bidi made";
  LinkedComponent* bidi = connections->doGet(nullptr, text, "bidi");
  LinkedComponent* print = connections->doGet(nullptr, text, "print");
  ASSERT_EQ(print, bidi);
  EXPECT_EQ(print->getName(), "CpdPrinterbidi");
  ASSERT_EQ(print->open(), 0);
  std::vector<unsigned char> job(300000);
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>(0x20 + (i * 7 + i / 509) % 0x5F);
  for (size_t at = 0; at < job.size(); at += 65536) {
    Data data(job.data() + at, static_cast<int>(std::min<size_t>(65536, job.size() - at)));
    print->doWrite(data);
    ASSERT_EQ(data.getErrorCode(), 0);
    ASSERT_EQ(data.size(), 0);
  }
  EXPECT_EQ(device.command("on p wait print-size 300000 10000"), "ok");
  std::string tail;
  for (size_t i = job.size() - 8; i < job.size(); ++i) {
    static const char digits[] = "0123456789ABCDEF";
    if (!tail.empty()) tail += ' ';
    tail += digits[job[i] >> 4];
    tail += digits[job[i] & 15];
  }
  EXPECT_EQ(device.command("on p print-data 299992 8"), "ok " + tail);

  Visitor* plain = visitors->doGet("noSuchVisitor");
  print->doAccept(*plain);
  EXPECT_EQ(plain->getErrorCode(), ERROR_INVALID_FUNCTION);
  visitors->doRelease(plain);

  EXPECT_EQ(print->close(), 0);
  connections->doRelease(bidi);
  connections->doRelease(print);

  LinkedComponent* none = connections->doGet(nullptr, text, "report");
  EXPECT_EQ(none->getName(), "null");
  connections->doRelease(none);
  EXPECT_EQ(exportOf<PlainExport>(plugin.module, "TransportUninitialize")(), 0);
}

}  // namespace
