// The address configurer and its in-use probe against simulated devices in
// a private network: DHCP, a static address, an address already taken, a
// device that cannot be found.
#include "transports/dov3/connect/Dov3Configurer.h"

#include "export/Common/Localize.h"
#include "export/Common/Win32Exception.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/connect/Dov3ConnectionFactories.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/testing/SimDevices.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::net::testing::ipv4;
using platform::net::testing::NetStage;

namespace {

std::string addressText(const char* mac, ULONG address) {
  std::string text;
  if (mac) setStringProperty(text, PropertyKey::Address, mac);
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  return text;
}

class Dov3ConfigurerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    Dov3ConnectionFactories::getInstance()->addStandardFactories();
    stage = std::make_unique<NetStage>(true);
    PNQT_REQUIRE_STAGE(*stage);
    HcpDiscoveryClient::getInstance()->answerWait = 400;
    sim::NetConfig config = dov3::testing::simConfig(*stage, 0ms);
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
    config.dhcpAddress = ipv4("10.9.0.40");
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
    configurer.settleWait = 300;
    configurer.findRuns = 3;
    configurer.pingFirstWait = 200;
    configurer.pingSecondWait = 300;
  }
  void TearDown() override {
    device.reset();
    HcpDiscoveryClient::destroyInstance();
    Dov3ConnectionFactories::destroyInstance();
    stage.reset();
    Localize::destroyInstance();
  }

  std::unique_ptr<NetStage> stage;
  std::unique_ptr<sim::NetDevice> device;
  Dov3Configurer configurer;
};

}  // namespace

TEST(Dov3ConfigurerRuleTest, ADeviceIsConfiguredWhenItsAddressLiesInItsSubnet) {
  const struct {
    ULONG address, subnet;
    bool configured;
  } cases[] = {
      {ipv4("192.168.1.10"), ipv4("192.168.1.0"), true},
      {0, ipv4("192.168.1.0"), false},
      {ipv4("10.0.0.5"), ipv4("192.168.1.0"), false},
  };
  for (const auto& c : cases) {
    std::string text = addressText(nullptr, c.address);
    setLongProperty(text, PropertyKey::Subnet, static_cast<LONG>(c.subnet));
    setLongProperty(text, PropertyKey::IpMask, static_cast<LONG>(0xFFFFFF00));
    EXPECT_EQ(Dov3Configurer::isConfigured(text), c.configured) << c.address;
  }
  EXPECT_THROW(Dov3Configurer::isConfigured(addressText(nullptr, 1)), Win32Exception);
}

TEST_F(Dov3ConfigurerTest, TheDhcpValueSwitchesTheDeviceWithoutAskingWhetherTheAddressIsInUse) {
  // Lower-case MAC text, as devices found by their device information
  // carry it, finds the device all the same.
  EXPECT_EQ(configurer.setIpAddress(addressText("0000aa11bb22", Dov3Configurer::kDhcpAddress)), 0);
  EXPECT_EQ(device->count("setAddress"), 1u);
  EXPECT_EQ(device->config().addressSource, 1);
  EXPECT_TRUE(device->waitFor([&] { return device->currentAddress() == ipv4("10.9.0.40"); }, 5000ms));
  for (const auto& received : device->received()) EXPECT_NE(received.where, "udp:38184");
}

TEST_F(Dov3ConfigurerTest, AnAddressThatAnswersIsRefusedWithoutContactingTheDevice) {
  // Another device on that address: it answers the ping (the address is on
  // the namespace's interface) and, should the ping be late under load, the
  // cache request of the probe.
  sim::NetConfig config = dov3::testing::simConfig(*stage, 0ms, stage->otherDevice);
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33};
  sim::NetDevice other(config);
  ASSERT_EQ(other.start(), "");
  EXPECT_EQ(configurer.setIpAddress(addressText("0000AA11BB22", stage->otherDevice)), 1227);
  EXPECT_EQ(device->count("setAddress"), 0u);
}

TEST_F(Dov3ConfigurerTest, AStaticAddressIsSetAndTheDeviceFoundThere) {
  EXPECT_EQ(configurer.setIpAddressDevice(addressText("0000AA11BB22", 0), stage->spare), 0);
  EXPECT_EQ(device->currentAddress(), stage->spare);
  EXPECT_EQ(device->config().addressSource, 0);
}

TEST_F(Dov3ConfigurerTest, ADeviceThatIsNotFoundIsNotFound) {
  for (const char* mac : {static_cast<const char*>(nullptr), "0000AA11BB99"}) {
    EXPECT_EQ(configurer.enableDhcp(addressText(mac, 0)), ERROR_NOT_FOUND);
    EXPECT_EQ(configurer.setIpAddressDevice(addressText(mac, 0), stage->spare), ERROR_NOT_FOUND);
  }
  EXPECT_EQ(configurer.setIpAddress("<Device>CpdPrinter</Device>"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(device->count("setAddress"), 0u);
}

TEST_F(Dov3ConfigurerTest, TheProbeSeesADeviceAnswerAndTakesAnUntestableAddressAsTaken) {
  EXPECT_TRUE(Dov3Pinger(stage->device).isNodeActive());
  Dov3ConnectionFactories::destroyInstance();  // no cache factory now
  EXPECT_TRUE(Dov3Pinger(stage->spare).isNodeActive());
}
