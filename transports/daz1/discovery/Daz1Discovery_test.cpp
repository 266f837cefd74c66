// Discovery, device handles and address configuration in a private network
// with simulated DAZ1 devices: what a device's property text holds, that a
// handle once taken is never given again, and the requested, refused and
// automatic address changes.
#include "export/Common/BasicLogger.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/testing/CommonTesting.h"
#include "platform/net/testing/NetNamespace.h"
#include "service/model/events/Observer.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/connection/Daz1ConnectionFactory.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1VisitorManager.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/daz1/discovery/Daz1Configurer.h"
#include "transports/daz1/discovery/Daz1DeviceText.h"
#include "transports/daz1/discovery/Daz1Discoverer.h"
#include "transports/daz1/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

class Collector : public Observer {
 public:
  using Observer::doUpdate;
  void doUpdate(const std::string& text) override {
    std::lock_guard<std::mutex> hold(lock);
    texts.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> taken() {
    std::lock_guard<std::mutex> hold(lock);
    return texts;
  }
  // The texts told on one thread.
  std::vector<std::string> taken(std::thread::id thread) {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> told;
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (threads[i] == thread) told.push_back(texts[i]);
    return told;
  }

 private:
  std::mutex lock;
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
};

class Daz1DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    for (auto* factory : std::initializer_list<Daz1ConnectionFactory*>{
             new Daz1BidiConnectionFactory(), new Daz1PrintConnectionFactory(), new Daz1CacheConnectionFactory(),
             new Daz1ConfigurationConnectionFactory(), new Daz1DiscoveryConnectionFactory()})
      factories.emplace_back(factory);
    Daz1VisitorManager::getInstance()->registerPrototype(std::make_unique<Daz1CacheVisitor>());
    discoverer.targetPause = 100;
    discoverer.answerWait = 400;
  }
  void TearDown() override {
    factories.clear();
    Daz1ConnectionFactoryManager::destroyInstance();
    Daz1VisitorManager::destroyInstance();
    Localize::destroyInstance();
  }

  std::vector<std::string> discover(const std::string& specific = "") {
    Collector collector;
    collector.attachTo(&discoverer);
    discoverer.doDiscoverSpecific(specific);
    collector.detachFrom(&discoverer);
    return collector.taken();
  }

  std::vector<std::unique_ptr<Daz1ConnectionFactory>> factories;
  Daz1Discoverer discoverer;
};

LONG longOf(const std::string& text, const char* key) {
  LONG value = -1;
  getLongProperty(text, key, value);
  return value;
}

std::string stringOf(const std::string& text, const char* key) {
  std::string value;
  getStringProperty(text, key, value);
  return value;
}

}  // namespace

TEST_F(Daz1DiscoveryTest, ADiscoveredDeviceHasItsHandleAddressesAndUsbIds) {
  sim::testing::Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simPrinter(stage.device, 0x22));
  ASSERT_EQ(device.start(), "");
  const auto texts = discover();
  ASSERT_EQ(texts.size(), 1u);
  const std::string& text = texts[0];
  EXPECT_EQ(longOf(text, PropertyKey::Handle), 0x4001);
  EXPECT_EQ(stringOf(text, PropertyKey::Transport), "DAZ1");
  EXPECT_EQ(stringOf(text, PropertyKey::Device), "CpdPrinter");
  EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpAddress)), stage.device);
  EXPECT_EQ(longOf(text, PropertyKey::IpPort), 38184);
  EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Subnet)), stage.broadcastAddress & 0xFFFFFF00);
  EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::Broadcast)), stage.broadcastAddress);
  EXPECT_EQ(longOf(text, PropertyKey::Vid), 0x0ABC);
  EXPECT_EQ(longOf(text, PropertyKey::Pid), 5);
  EXPECT_EQ(stringOf(text, PropertyKey::Nickname), "SIMPRN");
  EXPECT_EQ(daz1::deviceKey(text), "0000aa11bb22_38184");
  EXPECT_EQ(stringOf(text, PropertyKey::Portname), "");  // no installed product names this model
  EXPECT_TRUE(Daz1Configurer::isConfigured(text));
  // Found again: the same handle.
  const auto again = discover();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(longOf(again[0], PropertyKey::Handle), 0x4001);
}

TEST_F(Daz1DiscoveryTest, AutomaticConfigurationOnlyOnLinkLocalAnd192168SubnetsAndOnlyWhenEnabled) {
  std::string text;
  setLongProperty(text, PropertyKey::IpAddress, 0);
  setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(0xFFFFFF00));
  setLongProperty(text, PropertyKey::Subnet, 0x0A000000);
  EXPECT_EQ(Daz1Configurer(&discoverer).autoConfigure(text), ERROR_NOT_SUPPORTED);
  ASSERT_TRUE(QmxSettings().setLong(daz1::kSettingsKey, "EnableAutoConfigure", 0, 0));
  setLongProperty(text, PropertyKey::Subnet, static_cast<LONG>(0xC0A80100));
  EXPECT_EQ(Daz1Configurer(&discoverer).autoConfigure(text), ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(Daz1Configurer::isConfigured(text));
  std::string incomplete;
  setLongProperty(incomplete, PropertyKey::IpAddress, 1);
  EXPECT_THROW(Daz1Configurer::isConfigured(incomplete), Exception);
}

TEST_F(Daz1DiscoveryTest, ARequestedAddressIsTakenByTheDeviceAndConfirmed) {
  sim::testing::Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simPrinter(stage.device, 0x22));
  ASSERT_EQ(device.start(), "");
  auto texts = discover();
  ASSERT_EQ(texts.size(), 1u);
  std::string text = texts[0];
  Daz1Configurer configurer(&discoverer);
  configurer.configureWait = 300;
  const ULONG wanted = stage.spare;
  EXPECT_EQ(configurer.setIpAddressDevice(text, wanted), 0);
  EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpAddress)), wanted);
  EXPECT_EQ(device.currentAddress(), wanted);
  EXPECT_EQ(device.count("configures"), 1u);
  // The NPA confirmation reached the device at its new address.
  const auto requests = device.npaRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().size(), 17u);
}

TEST_F(Daz1DiscoveryTest, AnAddressThatAnswersIsRefusedWithoutConfiguring) {
  sim::testing::Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(daz1::testing::simPrinter(stage.device, 0x22));
  sim::NetDevice other(daz1::testing::simPrinter(stage.otherDevice, 0x33));
  ASSERT_EQ(device.start(), "");
  ASSERT_EQ(other.start(), "");
  auto texts = discover();
  ASSERT_EQ(texts.size(), 2u);
  std::string text = daz1::deviceKey(texts[0]) == "0000aa11bb22_38184" ? texts[0] : texts[1];
  Daz1Configurer configurer(&discoverer);
  EXPECT_EQ(configurer.setIpAddressDevice(text, stage.otherDevice), ERROR_ADDRESS_ALREADY_ASSOCIATED);
  EXPECT_EQ(device.count("configures"), 0u);
  EXPECT_EQ(device.currentAddress(), stage.device);
}

TEST_F(Daz1DiscoveryTest, TheAutomaticAddressRequestLeavesTheDeviceWithTheAddressItFound) {
  sim::testing::Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetConfig config = daz1::testing::simPrinter(stage.device, 0x22);
  config.dhcpAddress = stage.spare;
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  auto texts = discover();
  ASSERT_EQ(texts.size(), 1u);
  std::string text = texts[0];
  Daz1Configurer configurer(&discoverer);
  configurer.dhcpWait = 300;
  EXPECT_EQ(configurer.setIpAddressDevice(text, daz1::kAutomaticAddress), 0);
  EXPECT_EQ(static_cast<ULONG>(longOf(text, PropertyKey::IpAddress)), stage.spare);
  EXPECT_EQ(device.count("configures"), 1u);
}

TEST_F(Daz1DiscoveryTest, AnUnconfiguredDeviceOnA192168SubnetIsGivenAFreeAddressOfIt) {
  // The device answers the broadcasts of 192.168.77.0/24 but tells an
  // address of another network: unconfigured there.
  platform::net::testing::NetNamespace network(
      {{"t0", "192.168.77.1/24"}, {"t1", "10.8.0.1/24", {"10.8.0.20"}}});
  PNQT_REQUIRE_NAMESPACE(network);
  sim::NetConfig config = daz1::testing::simPrinter(sim::testing::ipv4("10.8.0.20"), 0x44);
  config.broadcast = "192.168.77.255";
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Collector collector;
  collector.attachTo(&discoverer);
  EXPECT_EQ(discoverer.doDiscover(""), 0);
  collector.detachFrom(&discoverer);
  EXPECT_EQ(device.count("configures"), 1u);
  const ULONG taken = device.currentAddress();
  EXPECT_EQ(taken & 0xFFFFFF00, 0xC0A84D00u);
  EXPECT_NE(taken & 0xFF, 0u);
  EXPECT_NE(taken & 0xFF, 0xFFu);
  EXPECT_NE(taken, 0xC0A84D01u);
  bool reported = false;
  for (const std::string& text : collector.taken())
    reported = reported || (static_cast<ULONG>(longOf(text, PropertyKey::IpAddress)) == taken &&
                            Daz1Configurer::isConfigured(text));
  EXPECT_TRUE(reported);
}

// The address that the system gives a device without being asked is in the
// log (level 1, always written) as soon as the Configure frame went, also
// when the device's confirmation then fails: here the device takes the
// address but refuses the NPA confirmation every time.
TEST_F(Daz1DiscoveryTest, AnAutomaticAddressIsLoggedEvenWhenItsConfirmationFails) {
  platform::net::testing::NetNamespace network({{"t0", "192.168.77.1/24"}, {"t1", "10.8.0.1/24", {"10.8.0.20"}}});
  PNQT_REQUIRE_NAMESPACE(network);
  BasicLogger::createInstance();
  const std::string logFile = BasicLogger::getInstance()->getLogFilePath();
  sim::NetConfig config = daz1::testing::simPrinter(sim::testing::ipv4("10.8.0.20"), 0x44);
  config.broadcast = "192.168.77.255";
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  sim::NetFault refusing;
  refusing.nack = 1000;
  device.setFault(refusing);
  std::string text;
  {
    Collector collector;
    collector.attachTo(&discoverer);
    discoverer.doDiscoverSpecific("");
    collector.detachFrom(&discoverer);
    ASSERT_EQ(collector.taken().size(), 1u);
    text = collector.taken()[0];
  }
  Daz1Configurer configurer(&discoverer);
  configurer.configureWait = 300;
  EXPECT_EQ(configurer.autoConfigure(text), ERROR_WRITE_FAULT);
  EXPECT_EQ(device.count("configures"), 1u);
  const ULONG taken = device.currentAddress();
  EXPECT_EQ(taken & 0xFFFFFF00, 0xC0A84D00u) << "the device took the address";
  BasicLogger::destroyInstance();
  const std::string log = common_testing::readFile(logFile);
  EXPECT_NE(log.find("device 0000aa11bb44 given address " + platform::net::testing::dotted(taken) +
                     ", not confirmed: rc=YVQ_ERROR_WRITE_FAULT"),
            std::string::npos)
      << log;
}

// Runs of two callers at once (two clients; a lookup of one device during a
// full run) each report every device they should: a run waits for the
// other's end instead of emptying the device maps under it.
TEST_F(Daz1DiscoveryTest, RunsAtTheSameTimeEachReportEveryDevice) {
  constexpr int kDevices = 50;
  std::vector<std::string> addresses;
  for (int i = 0; i < kDevices; ++i) addresses.push_back("10.8.0." + std::to_string(20 + i));
  platform::net::testing::NetNamespace network({{"t0", "10.8.0.1/24", addresses}});
  PNQT_REQUIRE_NAMESPACE(network);
  std::vector<std::unique_ptr<sim::NetDevice>> devices;
  for (int i = 0; i < kDevices; ++i) {
    devices.push_back(std::make_unique<sim::NetDevice>(
        daz1::testing::simPrinter(sim::testing::ipv4(addresses[i].c_str()), static_cast<std::uint8_t>(i))));
    ASSERT_EQ(devices.back()->start(), "");
  }
  const unsigned char mac[6] = {0x00, 0x00, 0xAA, 0x11, 0xBB, 7};
  std::string oneDevice;
  setByteArrayProperty(oneDevice, PropertyKey::MacAddress, mac, 6);
  const std::string oneKey = "0000aa11bb07_38184";
  // Fifty answers at once, each filed with a handle of the registry: time
  // for all of them on a loaded machine.
  discoverer.answerWait = 3000;

  // What one run tells: the devices notified on its own thread (a run
  // tells its observers on the caller's thread; another run's
  // notifications reach the same observers on that run's thread).
  auto run = [&](const std::string& specific) {
    Collector collector;
    collector.attachTo(&discoverer);
    if (specific.empty()) discoverer.doDiscover("");
    else discoverer.doDiscoverSpecific(specific);
    collector.detachFrom(&discoverer);
    std::set<std::string> keys;
    for (const std::string& text : collector.taken(std::this_thread::get_id())) keys.insert(daz1::deviceKey(text));
    return keys;
  };
  for (const std::string& second : {std::string(), oneDevice}) {
    const std::size_t asked = devices[0]->count("discovers");
    std::set<std::string> first;
    std::thread full([&] { first = run(""); });
    // The second begins once the first is probing.
    EXPECT_TRUE(devices[0]->waitFor([&] { return devices[0]->count("discovers") > asked; }, 10s));
    const std::set<std::string> other = run(second);
    full.join();
    EXPECT_EQ(first.size(), static_cast<std::size_t>(kDevices))
        << (second.empty() ? "beside a full run" : "beside a lookup");
    if (second.empty()) {
      EXPECT_EQ(other.size(), static_cast<std::size_t>(kDevices));
    } else {
      EXPECT_EQ(other.count(oneKey), 1u);
    }
  }
}
