// DOV3 discovery end to end: the service library PNQTserv loaded by name,
// with "Transports\Network" naming the plug-in PNQThbn3 for "DOV3", finds
// simulated DOV3 devices on two subnets of a private network through the
// host-configuration query, lists them under their handles, names the
// ports of the configured ones (not of a device that answers from outside
// the network it was asked on), switches a device to DHCP and refuses an
// address another node answers on. 250 devices on three subnets, behind
// the host's links, are all found at once and sorted.
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/testing/LoadedService.h"
#include "sim/NetDevice.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using service_testing::LoadedService;
using platform::net::testing::ipv4;

constexpr DWORD kClient = 7;
constexpr ULONG kDhcpValue = 0x9DB80001;

#define QMX(name) lib->get<decltype(&name)>(#name)

std::vector<DWORD> enumerated;
void recordDevice(DWORD, DWORD handle) { enumerated.push_back(handle); }

class Dov3DiscoveryThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The namespace first: the library's sockets and threads live in it.
    network = std::make_unique<platform::net::testing::NetNamespace>(std::vector<platform::net::testing::TestSubnet>{
        {"t0", "192.168.77.1/24", {"192.168.77.20"}}, {"t1", "10.8.0.1/24", {"10.8.0.20", "10.8.0.30"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    // A: the product's own model (printer, scanner and panel); B: another
    // model on the second subnet; C: answers the first subnet's query from
    // an address of another network (not configured).
    startDevice(ipv4("192.168.77.20"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22}, 0x0ABC, 0x0005, "auto");
    startDevice(ipv4("10.8.0.20"), {0x00, 0x00, 0xAA, 0x12, 0xAB, 0x34}, 0x1A2B, 0x3C4D, "auto");
    startDevice(ipv4("10.8.0.30"), {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x44}, 0x1A2B, 0x3C4D, "192.168.77.255");
    if (HasFatalFailure()) return;
    lib = std::make_unique<LoadedService>();
    ASSERT_NE(lib->handle, nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0ABC0005, 0));
    for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
      ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", std::string("DOV3") + kind, 1, 0));
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\ModelB\\Runtime", true);
    model.setValue("DefaultModelId", static_cast<DWORD>(0x1A2B3C4D));
    model.setValue("DefaultModelName", "Model B");
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    initialized = true;
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    lib.reset();
    devices.clear();
    network.reset();
  }

  void startDevice(std::uint32_t address, sim::Mac mac, std::uint16_t vendor, std::uint16_t product,
                   const std::string& broadcast) {
    sim::NetConfig config;
    config.address = address;
    config.mac = mac;
    config.broadcast = broadcast;
    config.device.identity.vendorId = vendor;
    config.device.identity.productId = product;
    config.dhcpAddress = address + 20;
    devices.push_back(std::make_unique<sim::NetDevice>(config));
    ASSERT_EQ(devices.back()->start(), "");
  }

  std::vector<DWORD> discoverPrinters() {
    EXPECT_EQ(QMX(QmxDiscovery)(kClient, "DOV3", ""), 0u);
    enumerated.clear();
    EXPECT_EQ(QMX(QmxEnumPrinters)(kClient, "DOV3", nullptr, recordDevice), 0u);
    std::vector<DWORD> printers = enumerated;
    std::sort(printers.begin(), printers.end());
    return printers;
  }

  std::string stringOf(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringPrinter)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  LONG longOf(DWORD handle, const char* key) {
    LONG value = 0;
    EXPECT_EQ(QMX(QmxGetLongPrinter)(kClient, handle, key, &value), 0u) << key;
    return value;
  }

  // The printer whose Address is the MAC text; 0 when none.
  DWORD printerOf(const std::vector<DWORD>& printers, const std::string& mac) {
    for (DWORD handle : printers)
      if (stringOf(handle, PropertyKey::Address) == mac) return handle;
    return 0;
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
  std::unique_ptr<LoadedService> lib;
  bool initialized = false;
};

TEST_F(Dov3DiscoveryThroughLibraryTest, DevicesOnTwoSubnetsAreFoundWithHandlesAndPortNames) {
  const auto printers = discoverPrinters();
  ASSERT_GE(printers.size(), 2u);
  const DWORD a = printerOf(printers, "0000AA11BB22");
  const DWORD b = printerOf(printers, "0000AA12AB34");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(a & 0xF800u, 0x4800u);
  EXPECT_EQ(b & 0xF800u, 0x4800u);
  // C answered on 192.168.77.0/24 from 10.8.0.30: listed, but as not
  // configured it gets no port name although its model is installed.
  const DWORD c = printerOf(printers, "0000AA11BB44");
  ASSERT_NE(c, 0u);
  EXPECT_EQ(static_cast<ULONG>(longOf(c, PropertyKey::Subnet)), ipv4("192.168.77.0"));
  EXPECT_EQ(stringOf(c, PropertyKey::Portname), "");
  EXPECT_EQ(stringOf(a, PropertyKey::Transport), "DOV3");
  EXPECT_EQ(static_cast<ULONG>(longOf(a, PropertyKey::IpAddress)), ipv4("192.168.77.20"));
  EXPECT_EQ(static_cast<ULONG>(longOf(b, PropertyKey::IpAddress)), ipv4("10.8.0.20"));
  EXPECT_EQ(longOf(b, PropertyKey::IpPort), 9100);
  EXPECT_EQ(stringOf(b, PropertyKey::Portname), "Model_B_12AB34_P1");
  EXPECT_EQ(stringOf(a, PropertyKey::Portname), "") << "its model is not installed";

  // The product's own model also brings its scanner and panel.
  enumerated.clear();
  EXPECT_EQ(QMX(QmxEnumScanners)(kClient, "DOV3", nullptr, recordDevice), 0u);
  EXPECT_EQ(enumerated.size(), 1u);
  enumerated.clear();
  EXPECT_EQ(QMX(QmxEnumHids)(kClient, "DOV3", nullptr, recordDevice), 0u);
  EXPECT_EQ(enumerated.size(), 1u);

  // A second discovery gives the same handles.
  EXPECT_EQ(discoverPrinters(), printers);
}

TEST_F(Dov3DiscoveryThroughLibraryTest, ADeviceIsSwitchedToDhcpAndAnAddressInUseIsRefused) {
  const auto printers = discoverPrinters();
  const DWORD b = printerOf(printers, "0000AA12AB34");
  ASSERT_NE(b, 0u);
  sim::NetDevice& deviceB = *devices[1];
  // 192.168.77.20 is device A's: it answers.
  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, b, PropertyKey::IpAddress, static_cast<LONG>(ipv4("192.168.77.20"))),
            1227u);
  EXPECT_EQ(deviceB.count("setAddress"), 0u);

  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, b, PropertyKey::IpAddress, static_cast<LONG>(kDhcpValue)), 0u);
  EXPECT_EQ(deviceB.count("setAddress"), 1u);
  EXPECT_EQ(deviceB.config().addressSource, 1);
  EXPECT_EQ(deviceB.currentAddress(), ipv4("10.8.0.40"));
  // Found again at the address it took.
  const auto again = discoverPrinters();
  const DWORD moved = printerOf(again, "0000AA12AB34");
  ASSERT_EQ(moved, b) << "the same device keeps its handle";
  EXPECT_EQ(static_cast<ULONG>(longOf(moved, PropertyKey::IpAddress)), ipv4("10.8.0.40"));
}

// 250 devices on three subnets answer one discovery at once (each after
// its responder's random wait), from behind the host's links as nodes of
// their own: every one is listed once under a handle of its own, sorted by
// whether its address belongs to the network it answered on: configured
// ones named after their installed model, unconfigured ones (a link-local
// address, answering on a network they are not part of) without a name.
class Dov3ManyDevicesThroughLibraryTest : public ::testing::Test {
 protected:
  struct Expected {
    std::uint32_t subnet = 0;
    bool configured = false;
  };
  static constexpr int kSubnets = 3;
  static constexpr int kConfiguredPerSubnet = 80;
  static constexpr int kUnconfigured[kSubnets] = {4, 3, 3};

  static std::string subnetHost(int s) { return "10.2" + std::to_string(s) + ".0.1/24"; }
  static std::uint32_t configuredAddress(int s, int i) {
    return ipv4(("10.2" + std::to_string(s) + ".0.0").c_str()) + 10 + static_cast<std::uint32_t>(i);
  }
  static std::uint32_t unconfiguredAddress(int s, int i) {
    return ipv4(("169.254." + std::to_string(s) + ".0").c_str()) + 10 + static_cast<std::uint32_t>(i);
  }
  static std::string macText(const sim::Mac& mac) {
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
  }

  void SetUp() override {
    // Each simulated device holds several sockets.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &files);
    }
    std::vector<platform::net::testing::TestSubnet> subnets;
    for (int s = 0; s < kSubnets; ++s) {
      platform::net::testing::TestSubnet subnet{"t" + std::to_string(s), subnetHost(s)};
      for (int i = 0; i < kConfiguredPerSubnet; ++i)
        subnet.apart.push_back(platform::net::testing::dotted(configuredAddress(s, i)));
      for (int i = 0; i < kUnconfigured[s]; ++i)
        subnet.apart.push_back(platform::net::testing::dotted(unconfiguredAddress(s, i)));
      subnets.push_back(subnet);
    }
    network = std::make_unique<platform::net::testing::NetNamespace>(subnets);
    PNQT_REQUIRE_NAMESPACE(*network);
    std::string why;
    network->inDevices([&] {
      for (int s = 0; s < kSubnets && why.empty(); ++s) {
        const std::uint32_t subnet = configuredAddress(s, 0) & 0xFFFFFF00u;
        const std::string broadcast = platform::net::testing::dotted(subnet | 0xFF);
        for (int i = 0; i < kConfiguredPerSubnet + kUnconfigured[s] && why.empty(); ++i) {
          const bool configured = i < kConfiguredPerSubnet;
          sim::NetConfig config;
          config.address = configured ? configuredAddress(s, i) : unconfiguredAddress(s, i - kConfiguredPerSubnet);
          config.mac = {0x02, 0x00, 0xAB, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(i >> 8),
                        static_cast<std::uint8_t>(i)};
          // An unconfigured device still hears the broadcasts of the
          // network its cable is in.
          if (!configured) config.broadcast = broadcast;
          config.tickleInterval = 0ms;
          config.device.identity.vendorId = 0x1A2B;
          config.device.identity.productId = 0x3C4D;
          devices.push_back(std::make_unique<sim::NetDevice>(config));
          why = devices.back()->start();
          expected[macText(config.mac)] = {subnet, configured};
        }
      }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(expected.size(), 250u);
    lib = std::make_unique<LoadedService>();
    ASSERT_NE(lib->handle, nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0ABC0005, 0));
    RegistryKey model("Software\\Corvexa\\Zpt\\Local\\ModelB\\Runtime", true);
    model.setValue("DefaultModelId", static_cast<DWORD>(0x1A2B3C4D));
    model.setValue("DefaultModelName", "Model B");
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    initialized = true;
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    lib.reset();
    devices.clear();
    network.reset();
  }

  std::string stringOf(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringPrinter)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
  std::map<std::string, Expected> expected;  // by MAC text
  std::unique_ptr<LoadedService> lib;
  bool initialized = false;
};

TEST_F(Dov3ManyDevicesThroughLibraryTest, TwoHundredFiftyDevicesOnThreeSubnetsAreAllFoundAndSorted) {
  ASSERT_EQ(QMX(QmxDiscovery)(kClient, "DOV3", ""), 0u);
  enumerated.clear();
  ASSERT_EQ(QMX(QmxEnumPrinters)(kClient, "DOV3", nullptr, recordDevice), 0u);
  const std::vector<DWORD> printers = enumerated;
  EXPECT_EQ(printers.size(), expected.size());
  EXPECT_EQ(std::set<DWORD>(printers.begin(), printers.end()).size(), printers.size()) << "a handle twice";
  std::set<std::string> seen;
  int configured = 0;
  for (DWORD handle : printers) {
    EXPECT_EQ(handle & 0xF800u, 0x4800u);
    const std::string mac = stringOf(handle, PropertyKey::Address);
    const auto it = expected.find(mac);
    ASSERT_NE(it, expected.end()) << mac;
    EXPECT_TRUE(seen.insert(mac).second) << mac << " listed twice";
    LONG subnet = 0;
    EXPECT_EQ(QMX(QmxGetLongPrinter)(kClient, handle, PropertyKey::Subnet, &subnet), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(subnet), it->second.subnet) << mac;
    const std::string port = stringOf(handle, PropertyKey::Portname);
    if (it->second.configured) {
      ++configured;
      EXPECT_EQ(port, "Model_B_" + mac.substr(6) + "_P1");
    } else {
      EXPECT_EQ(port, "") << mac << " is not configured";
    }
  }
  EXPECT_EQ(configured, kSubnets * kConfiguredPerSubnet);
}

}  // namespace
