// The connection factories, the connection manager and the visitor
// manager: connection names and factory keys, chains refused for want of a
// property, sharing and counting, and the named visitors (cache, NPA and ESC
// requests) on chains made by the factories against the simulated device.
#include "transports/dov3/connect/Dov3ConnectionFactories.h"
#include "transports/dov3/connect/Dov3Managers.h"
#include "transports/dov3/connect/Dov3Visitors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "export/Common/Localize.h"
#include "service/model/frame/NullDevice.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/session/Dov3PrintSession.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"

using namespace std::chrono_literals;
using namespace dov3::testing;
using platform::net::testing::NetStage;

namespace {

std::string deviceText(const std::string& device, LONG address, LONG port, LONG channelId = 0) {
  std::string text;
  if (!device.empty()) setStringProperty(text, PropertyKey::Device, device);
  if (address) setLongProperty(text, PropertyKey::IpAddress, address);
  if (port) setLongProperty(text, PropertyKey::IpPort, port);
  if (channelId) setLongProperty(text, PropertyKey::ChannelId, channelId);
  return text;
}

// 192.168.1.10
constexpr LONG kAddress = static_cast<LONG>(3232235786UL);

class Dov3ConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localize::createInstance(nullptr);
    Dov3ConnectionFactories::getInstance()->addStandardFactories();
  }
  void TearDown() override {
    Dov3VisitorManager::destroyInstance();
    Dov3ConnectionManager::destroyInstance();
    Dov3ConnectionFactories::destroyInstance();
    Localize::destroyInstance();
  }
  Dov3ConnectionFactories& factories() { return *Dov3ConnectionFactories::getInstance(); }
  Dov3ConnectionManager& connections() { return *Dov3ConnectionManager::getInstance(); }
};

TEST_F(Dov3ConnectTest, EachKindOfEachDeviceGetsItsSharedName) {
  struct Case {
    const char* device;
    const char* kind;
    const char* name;
  } cases[] = {
      {"", "cache", "cache_3232235786_9100"},
      {"CpdScanner", "cache", "cache_3232235786_9100"},
      {"", "discovery", "3232235786_9100_UDP"},
      {"", "configuration", "configuration_3232235786_9100"},
      {"CpdHid", "alert", "CpdHidAlert_3232235786_9100"},
      {"CpdHid", "report", "CpdHidAlert_3232235786_9100"},
      {"CpdPrinter", "bidi", "CpdPrintBidi_3232235786_9100"},
      {"CpdPrinter", "print", "CpdPrintBidi_3232235786_9100"},
      {"CpdScanner", "bidi", "CpdScanBidi_3232235786_9100"},
      {"", "HidReportListener", "HidReportListener"},
      {"CpdScanner", "print", ""},
      {"CpdPrinter", "report", ""},
      {"", "bidi", ""},
      {"CpdPrinter", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(factories().getConnectionName(c.kind, deviceText(c.device, kAddress, 9100)), c.name)
        << c.device << " " << c.kind;
  }
  // An absent address or port counts 0 in the name.
  EXPECT_EQ(factories().getConnectionName("cache", deviceText("", 0, 9100)), "cache_0_9100");
}

TEST_F(Dov3ConnectTest, AKeyWithoutFactoryOrAMissingPropertyBuildsNothing) {
  ComponentProbe owner;
  struct Case {
    std::string text;
    const char* kind;
  } cases[] = {
      {deviceText("", kAddress, 9100), "cache"},
      {deviceText("CpdHid", kAddress, 9100), "report"},
      {deviceText("CpdPrinter", kAddress, 9100), "print"},
      {deviceText("CpdPrinter", kAddress, 0, 1), "bidi"},
      {deviceText("CpdPrinter", 0, 9100, 1), "bidi"},
      {deviceText("", kAddress, 9100), "discovery"},  // no IpMask
      {deviceText("CpdScanner", kAddress, 0), "bidi"},
      {deviceText("CpdHid", 0, 9100), "alert"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(factories().doMake(&owner, c.kind, c.text), nullptr) << c.kind << " " << c.text;
    EXPECT_EQ(owner.getPeer(0), nullptr);
    // The connection manager answers the null device and enters nothing.
    LinkedComponent* connection = connections().doGet(nullptr, c.text, c.kind);
    EXPECT_EQ(connection, &NullDevice::getInstance());
    connections().doRelease(connection);
  }
  EXPECT_EQ(connections().getConnectionCount(), 0u);
  EXPECT_EQ(NullDevice::getInstance().getCount(), 0);
}

TEST_F(Dov3ConnectTest, TheConfigurationConnectionOpensNothingAndHandsTheAddressChangeToTheConfigurer) {
  const std::string text = deviceText("CpdPrinter", kAddress, 9100);
  LinkedComponent* connection = connections().doGet(nullptr, text, "configuration");
  ASSERT_NE(connection, &NullDevice::getInstance());
  EXPECT_EQ(connection->getName(), "CpdPrinterconfiguration");
  EXPECT_EQ(connection->open(), ERROR_BUSY);

  Visitor* visitor = Dov3VisitorManager::getInstance()->doGet(Dov3SetIpAddressVisitor::kName);
  // A text without the address to set: the configurer's answer.
  Data data(deviceText("CpdPrinter", 0, 9100));
  visitor->setData(&data);
  connection->doAccept(*visitor);
  EXPECT_EQ(visitor->getErrorCode(), ERROR_INVALID_PARAMETER);
  Dov3VisitorManager::getInstance()->doRelease(visitor);

  // Only the full descriptor names the address visitor: the short name gets
  // the plain visitor, which does nothing and answers 1.
  for (const char* name : {"IpAddress", "noSuchVisitor", ""}) {
    Visitor* plain = Dov3VisitorManager::getInstance()->doGet(name);
    connection->doAccept(*plain);
    EXPECT_EQ(plain->getErrorCode(), ERROR_INVALID_FUNCTION) << name;
    Dov3VisitorManager::getInstance()->doRelease(plain);
  }
  connections().doRelease(connection);
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

// The port name and the true-end-of-job switch are the host's settings for
// the device: the configuration connection takes them (the core then
// stores them with the record); any other connection answers 1.
TEST_F(Dov3ConnectTest, HostSettingsAreTakenOnlyByTheConfigurationConnection) {
  const std::string text = deviceText("CpdPrinter", kAddress, 9100);
  struct Case {
    const char* connectionName;
    const char* visitorName;
    DWORD result;
  };
  const Case cases[] = {
      {"configuration", Dov3HostSettingVisitor::kPortname, 0},
      {"configuration", Dov3HostSettingVisitor::kTrueEndOfJob, 0},
      {"configuration", "Portname", 1},
      {"configuration", PNQT_PROPERTY_KEY("Nickname", "String", "Writeable"), 1},
      {"cache", Dov3HostSettingVisitor::kPortname, 1},
      {"cache", Dov3HostSettingVisitor::kTrueEndOfJob, 1},
  };
  for (const Case& c : cases) {
    LinkedComponent* connection = connections().doGet(nullptr, text, c.connectionName);
    ASSERT_NE(connection, &NullDevice::getInstance()) << c.connectionName;
    Visitor* visitor = Dov3VisitorManager::getInstance()->doGet(c.visitorName);
    Data data(text);
    visitor->setData(&data);
    connection->doAccept(*visitor);
    EXPECT_EQ(visitor->getErrorCode(), c.result) << c.connectionName << " " << c.visitorName;
    Dov3VisitorManager::getInstance()->doRelease(visitor);
    connections().doRelease(connection);
  }
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

TEST_F(Dov3ConnectTest, HoldersOfOneConnectionShareItAndTheLastReleaseUnmakesIt) {
  const std::string printer = deviceText("CpdPrinter", kAddress, 9100, 1);
  ComponentProbe first, second;
  LinkedComponent* bidi = connections().get(&first, printer, "bidi");
  LinkedComponent* print = connections().get(&second, printer, "print");
  ASSERT_NE(bidi, &NullDevice::getInstance());
  EXPECT_EQ(bidi, print);
  EXPECT_EQ(bidi->getName(), "CpdPrinterbidi");
  EXPECT_EQ(bidi->getCount(), 2);
  EXPECT_TRUE(connections().hasConnection(printer, "print"));
  LinkedComponent* found = connections().findConnection(printer, "bidi");
  EXPECT_EQ(found, bidi);
  connections().releaseConnection(found);
  // Another device's connection is its own.
  const std::string other = deviceText("CpdPrinter", kAddress + 1, 9100, 1);
  LinkedComponent* third = connections().get(&first, other, "bidi");
  EXPECT_NE(third, bidi);
  EXPECT_EQ(connections().getConnectionCount(), 2u);

  connections().doRelease(bidi);
  EXPECT_TRUE(connections().hasConnection(printer, "bidi"));
  connections().doRelease(print);
  EXPECT_FALSE(connections().hasConnection(printer, "bidi"));
  EXPECT_EQ(connections().findConnection(printer, "bidi"), nullptr);
  connections().doRelease(third);
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

TEST_F(Dov3ConnectTest, HoldersAskingAtOnceShareOneConnection) {
  const std::string printer = deviceText("CpdPrinter", kAddress, 9100, 1);
  constexpr int kHolders = 8;
  LinkedComponent* got[kHolders] = {};
  {
    std::vector<std::thread> holders;
    for (int i = 0; i < kHolders; ++i)
      holders.emplace_back([&, i] { got[i] = connections().get(nullptr, printer, i % 2 ? "print" : "bidi"); });
    for (auto& holder : holders) holder.join();
  }
  // A print request that came before any bidi one got the null device.
  int shared = 0;
  LinkedComponent* connection = nullptr;
  for (LinkedComponent* one : got) {
    if (one == &NullDevice::getInstance()) continue;
    EXPECT_TRUE(!connection || one == connection);
    connection = one;
    ++shared;
  }
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->getCount(), shared);
  EXPECT_EQ(connections().getConnectionCount(), 1u);
  {
    std::vector<std::thread> releasers;
    for (LinkedComponent* one : got) releasers.emplace_back([&, one] { connections().doRelease(one); });
    for (auto& releaser : releasers) releaser.join();
  }
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

TEST_F(Dov3ConnectTest, ConnectionsStillHeldAtShutDownAreUnmade) {
  ComponentProbe owner;
  connections().get(&owner, deviceText("CpdPrinter", kAddress, 9100, 1), "bidi");
  connections().get(&owner, deviceText("CpdHid", kAddress, 9101, 4), "alert");
  connections().get(&owner, deviceText("CpdScanner", kAddress, 9102, 2), "bidi");
  EXPECT_EQ(connections().getConnectionCount(), 3u);
  // TearDown destroys the manager; the sanitizer build reports any layer
  // left behind.
}

class Dov3ConnectSimTest : public Dov3ConnectTest {
 protected:
  void SetUp() override {
    if (stage.skipped()) GTEST_SKIP() << stage.skip;
    ASSERT_TRUE(stage.failure.empty()) << stage.failure;
    Dov3ConnectTest::SetUp();
  }
  NetStage stage{false};
};

TEST_F(Dov3ConnectSimTest, APrintConnectionFromTheManagerCarriesAJobToTheDevice) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  const std::string printer =
      deviceText("CpdPrinter", static_cast<LONG>(stage.device), stage.tcpPort, 1);
  ComponentProbe owner;
  // Only the bidi kind has a factory: a print request gets the connection
  // that the printer's bidi request made.
  EXPECT_EQ(connections().get(&owner, printer, "print"), &NullDevice::getInstance());
  LinkedComponent* connection = connections().get(&owner, printer, "bidi");
  ASSERT_NE(connection, &NullDevice::getInstance());
  EXPECT_EQ(owner.getPeer(0), connection);
  ASSERT_EQ(connection->open(), 0);
  Bytes job(100000);
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>(0x20 + i % 0x5F);
  Data data(job.data(), static_cast<int>(job.size()));
  while (data.size() > 0 && data.getErrorCode() == 0) connection->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() >= job.size(); }, 10s));
  EXPECT_EQ(device.printData(), job);
  EXPECT_EQ(connection->close(), 0);
  connections().doRelease(connection);
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

TEST_F(Dov3ConnectSimTest, TheCacheVisitorBringsTheDeviceCacheUpTheCacheConnection) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  const std::string text = deviceText("CpdPrinter", static_cast<LONG>(stage.device), stage.udpPort, 1);
  ComponentProbe owner;
  LinkedComponent* connection = connections().get(&owner, text, "cache");
  ASSERT_NE(connection, &NullDevice::getInstance());
  Visitor* visitor = Dov3VisitorManager::getInstance()->doGet("cacheVisitor");
  connection->doAccept(*visitor);
  EXPECT_EQ(visitor->getErrorCode(), 0);
  Dov3VisitorManager::getInstance()->doRelease(visitor);
  ASSERT_EQ(owner.accepted().size(), 1u);
  EXPECT_EQ(owner.accepted()[0].at(0), 0xA5);
  EXPECT_EQ(device.count("cacheRequests"), 1u);
  connections().doRelease(connection);
}

// The core's ESC requests on the scanner connection the factory builds:
// the version request gets its reply, and a scan started by an ESC request
// brings the whole image up, gathered into blocks by the scan session, and
// the status behind it.
TEST_F(Dov3ConnectSimTest, EscRequestsOnTheScannerConnectionGetTheirRepliesAndTheScan) {
  sim::NetConfig config = simConfig(stage, 0ms);
  sim::NetDevice device(config);
  constexpr size_t kImage = 300000;
  device.setCpdScan(Bytes(kImage, 0x5A), 16384);
  ASSERT_EQ(device.start(), "");
  const std::string text = deviceText("CpdScanner", static_cast<LONG>(stage.device), stage.tcpPort, 2);
  ComponentProbe owner;
  LinkedComponent* connection = connections().get(&owner, text, "bidi");
  ASSERT_NE(connection, &NullDevice::getInstance());
  ASSERT_EQ(connection->open(), 0);

  const Bytes version = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
  Data request(version.data(), static_cast<int>(version.size()));
  Visitor* visitor = Dov3VisitorManager::getInstance()->doGet("escCommandVisitor");
  ASSERT_EQ(visitor->getName(), "escCommandVisitor");
  // As the core sends it: from the owner, down the chain.
  visitor->setData(&request);
  visitor->setTarget(&owner);
  connection->doAccept(*visitor);
  EXPECT_EQ(visitor->getErrorCode(), 0);
  EXPECT_EQ(request.getErrorCode(), 0);
  EXPECT_EQ(request.getTransferred(), 8);
  EXPECT_EQ(request.size(), 8) << "the caller's request stays";
  Dov3VisitorManager::getInstance()->doRelease(visitor);
  const auto replies = owner.accepted();
  ASSERT_EQ(replies.size(), 1u);
  ASSERT_GE(replies[0].size(), 3u);
  EXPECT_EQ(Bytes(replies[0].begin(), replies[0].begin() + 3), (Bytes{0x1B, 0x73, 0x76}));

  const Bytes scan = {0x1B, 0x53, 0x47, 0, 0, 0, 0, 0};
  Data go(scan.data(), static_cast<int>(scan.size()));
  visitor = Dov3VisitorManager::getInstance()->doGet("escCommandVisitor");
  visitor->setData(&go);
  visitor->setTarget(&owner);
  connection->doAccept(*visitor);
  Dov3VisitorManager::getInstance()->doRelease(visitor);
  // Scan data packets: an 8-byte header and up to 16384 image bytes each.
  const auto imageBytes = [&] {
    size_t total = 0;
    for (const Bytes& data : owner.accepted())
      for (size_t at = 0; at + 8 <= data.size() && data[at] == 0x1B && data[at + 1] == 0x73 && data[at + 2] == 0x64;) {
        const size_t length = data[at + 3] | data[at + 4] << 8;
        total += length;
        at += 8 + length;
      }
    return total;
  };
  const auto statusCame = [&] {
    const auto all = owner.accepted();
    return !all.empty() && all.back().size() >= 3 && all.back()[1] == 0x53 && all.back()[2] == 0x53;
  };
  ASSERT_TRUE(owner.waitFor([&] { return statusCame(); }));
  EXPECT_EQ(imageBytes(), kImage);
  EXPECT_EQ(device.escRequests(), (std::vector<Bytes>{version, scan}));
  EXPECT_EQ(connection->close(), 0);
  connections().doRelease(connection);
}

// The core's NPA requests on the printer connection: the NPA layer's
// exchange waits for the device's answer, which reaches the core.
TEST_F(Dov3ConnectSimTest, AnNpaRequestOnThePrinterConnectionEndsWithItsReply) {
  sim::NetDevice device(simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  const std::string text = deviceText("CpdPrinter", static_cast<LONG>(stage.device), stage.tcpPort, 1);
  ComponentProbe owner;
  LinkedComponent* connection = connections().get(&owner, text, "bidi");
  ASSERT_NE(connection, &NullDevice::getInstance());
  ASSERT_EQ(connection->open(), 0);
  const Bytes jobStart = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
  Data request(jobStart.data(), static_cast<int>(jobStart.size()));
  Visitor* visitor = Dov3VisitorManager::getInstance()->doGet("npaDataVisitor");
  ASSERT_EQ(visitor->getName(), "npaDataVisitor");
  visitor->setData(&request);
  visitor->setTarget(&owner);
  connection->doAccept(*visitor);
  EXPECT_EQ(visitor->getErrorCode(), 0);
  EXPECT_EQ(request.getErrorCode(), 0);
  Dov3VisitorManager::getInstance()->doRelease(visitor);
  const auto replies = owner.accepted();
  ASSERT_EQ(replies.size(), 1u) << "the reply went up before the exchange ended";
  EXPECT_EQ(replies[0].at(4), 0x05);
  EXPECT_EQ(device.npaRequests(), std::vector<Bytes>{jobStart});
  EXPECT_EQ(connection->close(), 0);
  connections().doRelease(connection);
}

// The last release of a printer connection whose device went away while
// it was open: the print session is recovering (reopening the layers
// below), and taking the chain apart ends the recovery before any layer
// goes (the sanitizer build reports a layer used after it was freed).
TEST_F(Dov3ConnectSimTest, APrintConnectionTakenApartDuringItsRecoveryEndsTheRecoveryFirst) {
  auto device = std::make_unique<sim::NetDevice>(simConfig(stage, 0ms));
  ASSERT_EQ(device->start(), "");
  const std::string text = deviceText("CpdPrinter", static_cast<LONG>(stage.device), stage.tcpPort, 1);
  ComponentProbe owner;
  LinkedComponent* connection = connections().get(&owner, text, "bidi");
  ASSERT_NE(connection, &NullDevice::getInstance());
  ASSERT_EQ(connection->open(), 0);
  device.reset();
  auto* session = static_cast<Dov3PrintSession*>(connection);
  ASSERT_TRUE(session->waitForReopenAttempts(2, 10000)) << "the recovery runs";
  connections().doRelease(connection);
  EXPECT_EQ(connections().getConnectionCount(), 0u);
}

}  // namespace
