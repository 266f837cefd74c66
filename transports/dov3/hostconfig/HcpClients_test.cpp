// The host-configuration clients over their channels against the simulated
// device in a private network namespace (the query is a broadcast, the
// set-address datagram too).
#include "platform/net/testing/NetStage.h"
#include "platform/net/testing/RawSocket.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/hostconfig/HcpConfigurationClient.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/testing/SimDevices.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::net::testing::ipv4;
using platform::net::testing::NetStage;

namespace {

// Each test gets its own network stage, one simulated device with known identity values, and a
// fresh discovery client. The expected values in the tests are the ones set here.
class HcpClientsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stage must exist first: the device's configuration is built from it.
    stage = std::make_unique<NetStage>(true);
    PNQT_REQUIRE_STAGE(*stage);
    sim::NetConfig config = dov3::testing::simConfig(*stage, 0ms);
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
    config.gateway = ipv4("10.9.0.254");
    config.printServerPort = 2;
    config.device.identity.vendorId = 0x0ABC;
    config.device.identity.productId = 0x0005;
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
    client.answerWait = 500;
  }

  // Runs one discovery pass and returns the record found. The EXPECT checks do not end the test,
  // so an empty result yields a default record instead of calling front() on an empty vector.
  HcpDeviceRecord findDevice() {
    EXPECT_EQ(client.discover("", 0), 0);
    const auto records = client.getRecords();
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? HcpDeviceRecord() : records.front();
  }

  // Members are destroyed in reverse order, so the client and the device go before the stage they
  // run in.
  std::unique_ptr<NetStage> stage;
  std::unique_ptr<sim::NetDevice> device;
  HcpDiscoveryClient client;
};

}  // namespace

TEST_F(HcpClientsTest, ADiscoveryPassFindsTheDeviceOnTheLocalSubnetWithWhatItSaid) {
  const HcpDeviceRecord found = findDevice();
  EXPECT_EQ(found.getMacAddress(), "0000AA11BB22");
  EXPECT_EQ(found.getAddress(), stage->device);
  EXPECT_EQ(found.getNetMask(), 0xFFFFFF00u);
  EXPECT_EQ(found.getGateway(), ipv4("10.9.0.254"));
  EXPECT_EQ(found.getSubnetAddress(), ipv4("10.9.0.0"));
  EXPECT_EQ(found.getSubnetMask(), 0xFFFFFF00u);
  EXPECT_EQ(found.getVidPidKind(), 2);
  EXPECT_EQ(found.getVendorId(), 0x0ABCu);
  EXPECT_EQ(found.getProductId(), 0x0005u);
  EXPECT_EQ(device->count("hcpQueries"), 1u);

  // A second pass keeps only its own answers.
  device->stop();
  // With the device stopped nobody answers, yet the pass still returns 0: finding nothing is no
  // error, and the earlier record is gone.
  EXPECT_EQ(client.discover("", 0), 0);
  EXPECT_TRUE(client.getRecords().empty());
}

TEST_F(HcpClientsTest, TheTargetTableHoldsEachNetworkOnceAndOnlyWholeEntries) {
  // Three addresses on 10.9.0.0/24 make one target; an entry without its
  // ';' and one without ':' add none.
  EXPECT_EQ(client.discover("10.1.0.0:255.255.0.0;10.2.0.0:255.255.0.0", 0), 0);
  EXPECT_EQ(client.discover("nocolon;", 0), 0);
  auto targets = client.getTargets();
  ASSERT_EQ(targets.count(ipv4("10.9.0.255")), 1u);
  EXPECT_EQ(targets.count(ipv4("10.1.255.255")), 1u);
  EXPECT_EQ(targets.count(ipv4("10.2.255.255")), 0u);
  EXPECT_EQ(targets.count(0xFFFFFFFF), 0u);
  LONG address = 0, port = 0, mask = 0;
  // Indexing a map would insert an empty text for a missing key; the ASSERT on the count above
  // rules that out.
  const std::string& text = targets[ipv4("10.9.0.255")];
  ASSERT_EQ(getLongProperty(text, PropertyKey::IpAddress, address), 0);
  ASSERT_EQ(getLongProperty(text, PropertyKey::IpPort, port), 0);
  ASSERT_EQ(getLongProperty(text, PropertyKey::IpMask, mask), 0);
  EXPECT_EQ(static_cast<ULONG>(address), ipv4("10.9.0.255"));
  EXPECT_EQ(port, 5353);
  EXPECT_EQ(static_cast<ULONG>(mask), 0xFFFFFF00u);
}

TEST_F(HcpClientsTest, SetAddressAnswersWithTheDevicesVerdict) {
  HcpDeviceRecord record = findDevice();
  ASSERT_FALSE(record.getMacAddress().empty());
  HcpConfigurationClient configuration;
  configuration.replyWait = 3000;
  record.setAddressSource(1);
  EXPECT_EQ(configuration.setAddress(record, 0), 0u);
  EXPECT_EQ(device->count("setAddress"), 1u);

  // The device is restarted with a refusing status, and the same record and client now get 1325
  // instead of 0.
  sim::NetConfig refusing = device->config();
  refusing.setAddressStatus = 1;
  device->stop();
  device->setConfig(refusing);
  ASSERT_EQ(device->start(), "");
  EXPECT_EQ(configuration.setAddress(record, 0), 1325u);

  // Another device's MAC: nobody answers for it.
  HcpDeviceRecord other = record;
  // Only the last digit differs. The request still reaches the device, which counts it as meant
  // for another, so the client runs into its shortened wait and returns 1460.
  other.setMacAddress("0000AA11BB23");
  configuration.replyWait = 300;
  EXPECT_EQ(configuration.setAddress(other, 0), 1460u);
  EXPECT_EQ(device->count("setAddressOthers"), 1u);
}

// The two clients report a missing channel differently: discovery returns 0 with no records,
// set-address returns ERROR_GEN_FAILURE.
TEST_F(HcpClientsTest, ALocalPortInUseMakesNoChannel) {
  auto holder = platform::net::testing::RawSocket::openUdp(0);
  ASSERT_TRUE(holder.valid());
  EXPECT_EQ(client.discover("", holder.port()), 0);
  EXPECT_TRUE(client.getRecords().empty());
  HcpDeviceRecord record;
  record.setMacAddress("0000AA11BB22");
  HcpConfigurationClient configuration;
  EXPECT_EQ(configuration.setAddress(record, holder.port()), ERROR_GEN_FAILURE);
}
