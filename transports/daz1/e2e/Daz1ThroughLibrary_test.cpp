// The DAZ1 transport end to end: the service library PNQTserv loaded by
// name, as the communication server loads it, with "Transports\Network"
// naming the plug-in PNQThbn1 for "DAZ1", finds a simulated DAZ1 printer by
// broadcast in a private network and prints to it through the datagram
// protocol while datagrams are lost, repeated and reordered, while the
// device falls silent and the link is recovered, and gives an unconfigured
// device an address of the host's network during discovery.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/testing/LoadedService.h"
#include "sim/NetDevice.h"
#include "sim/NetPackets.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/testing/SimDevices.h"

namespace {

using namespace std::chrono_literals;
using service_testing::LoadedService;

constexpr DWORD kClient = 7;
constexpr DWORD kFirstHandle = 0x4001;
const std::vector<unsigned char> kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

#define QMX(name) lib->get<decltype(&name)>(#name)

std::vector<DWORD> enumerated;
void recordPrinter(DWORD, DWORD handle) { enumerated.push_back(handle); }

std::vector<unsigned char> pattern(std::size_t size, unsigned char start) {
  std::vector<unsigned char> bytes(size);
  std::iota(bytes.begin(), bytes.end(), start);
  bytes[0] = 0x1B;
  return bytes;
}

class Daz1ThroughLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The namespace first: the library's sockets and threads live in it.
    stage = std::make_unique<sim::testing::Stage>(true);
    if (stage->skipped()) GTEST_SKIP() << stage->skip;
    ASSERT_TRUE(stage->failure.empty()) << stage->failure;
    startDevice(daz1::testing::simPrinter(stage->device, 0x22));
    if (HasFatalFailure()) return;
    loadService();
  }

  void startDevice(const sim::NetConfig& config) {
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
  }

  void loadService() {
    lib = std::make_unique<LoadedService>();
    ASSERT_NE(lib->handle, nullptr);
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DAZ1", "PNQThbn1.dll", 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 100, 0));
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    initialized = true;
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    lib.reset();
    device.reset();
    stage.reset();
    network.reset();
  }

  // How many session opens the device received, answered or not.
  std::size_t opensReceived() const {
    std::size_t opens = 0;
    for (const sim::NetReceived& each : device->received()) {
      sim::daz1::Frame frame;
      if (sim::daz1::parseFrame(each.bytes, frame) && frame.command == sim::daz1::kOpen) ++opens;
    }
    return opens;
  }

  void discover() {
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "DAZ1", ""), 0u);
    enumerated.clear();
    ASSERT_EQ(QMX(QmxEnumPrinters)(kClient, "DAZ1", nullptr, recordPrinter), 0u);
  }

  std::string stringOf(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringPrinter)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  std::vector<unsigned char> printJob(DWORD handle, const std::vector<std::size_t>& sizes) {
    std::vector<unsigned char> job;
    startJob(handle);
    unsigned char start = 1;
    for (std::size_t size : sizes) writePiece(handle, size, start++, job);
    endJob(handle, job);
    return job;
  }

  void startJob(DWORD handle) {
    EXPECT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
  }

  void writePiece(DWORD handle, std::size_t size, unsigned char start, std::vector<unsigned char>& job) {
    const auto piece = pattern(size, start);
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(size), &written), 0u);
    EXPECT_EQ(written, size);
    job.insert(job.end(), piece.begin(), piece.end());
  }

  void endJob(DWORD handle, std::vector<unsigned char>& job) {
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()),
                                   &written),
              0u);
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::unique_ptr<sim::testing::Stage> stage;
  std::unique_ptr<sim::NetDevice> device;
  std::unique_ptr<LoadedService> lib;
  bool initialized = false;
};

TEST_F(Daz1ThroughLibraryTest, DiscoveryByBroadcastFindsThePrinterUnderItsHandle) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Transport), "DAZ1");
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Device), "CpdPrinter");
  EXPECT_EQ(stringOf(kFirstHandle, PropertyKey::Nickname), "SIMPRN");
  EXPECT_GE(device->count("discovers"), 1u);
}

TEST_F(Daz1ThroughLibraryTest, AJobArrivesWholeThroughLostRepeatedAndReorderedDatagrams) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  sim::NetFault fault;
  fault.drop = 1;
  fault.duplicate = 30;
  fault.reorder = 10;
  device->setFault(fault);
  const auto job = printJob(kFirstHandle, {1, 700, 4096, 30000});
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 60s));
  EXPECT_EQ(device->printData(), job);
  EXPECT_EQ(device->count("jobs"), 1u);
}

TEST_F(Daz1ThroughLibraryTest, SettingTheIpAddressPropertyMovesTheDevice) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  const LONG wanted = static_cast<LONG>(stage->spare);
  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, wanted), 0u);
  EXPECT_EQ(device->currentAddress(), stage->spare);
  EXPECT_EQ(device->count("configures"), 1u);
  // The printer answers at its new address: a job reaches it there.
  discover();
  const auto job = printJob(kFirstHandle, {500});
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 30s));
  EXPECT_EQ(device->printData(), job);
}

TEST_F(Daz1ThroughLibraryTest, AnAddressInUseIsRefused) {
  sim::NetConfig config;
  config.protocol = sim::NetProtocol::Daz1;
  config.address = stage->otherDevice;
  config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x33};
  sim::NetDevice other(config);
  ASSERT_EQ(other.start(), "");
  discover();
  ASSERT_EQ(enumerated.size(), 2u);
  EXPECT_EQ(QMX(QmxSetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, static_cast<LONG>(stage->otherDevice)),
            1227u);
  EXPECT_EQ(device->count("configures") + other.count("configures"), 0u);
}

// Keep-alives unanswered for two intervals end the link; the session opens
// it again on its own, and the job goes on where it stood and arrives whole.
TEST_F(Daz1ThroughLibraryTest, AJobGoesOnWholeAfterTheKeepAlivesWereLostAndTheLinkRecovered) {
  discover();
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  std::vector<unsigned char> job;
  startJob(kFirstHandle);
  writePiece(kFirstHandle, 3000, 1, job);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 30s));
  const std::size_t opensBefore = opensReceived();
  const std::size_t keepAlivesBefore = device->count("keepAlives");
  ASSERT_TRUE(device->waitFor([&] { return device->count("keepAlives") > keepAlivesBefore; }, 30s))
      << "an idle open link is kept alive";
  sim::NetFault silent;
  silent.silent = true;
  device->setFault(silent);
  // The loss shows as the session's first attempt to open the link again.
  ASSERT_TRUE(device->waitFor([&] { return opensReceived() > opensBefore; }, 60s));
  device->setFault({});
  writePiece(kFirstHandle, 5000, 2, job);
  // The recovered link is kept alive again.
  const std::size_t keepAlivesAfter = device->count("keepAlives");
  EXPECT_TRUE(device->waitFor([&] { return device->count("keepAlives") > keepAlivesAfter; }, 30s));
  endJob(kFirstHandle, job);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 60s));
  EXPECT_EQ(device->printData(), job);
}

// An unconfigured device: it answers the broadcasts of the host's
// 192.168.77.0/24 but tells an address of another network. Discovery
// through the service library gives it a free address of 192.168.77.0/24
// and lists it at that address.
class Daz1AutoConfigureThroughLibraryTest : public Daz1ThroughLibraryTest {
 protected:
  void SetUp() override {
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "192.168.77.1/24"}, {"t1", "10.8.0.1/24", {"10.8.0.20"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    sim::NetConfig config = daz1::testing::simPrinter(sim::testing::ipv4("10.8.0.20"), 0x22);
    config.broadcast = "192.168.77.255";
    startDevice(config);
    if (HasFatalFailure()) return;
    loadService();
  }
};

TEST_F(Daz1AutoConfigureThroughLibraryTest, DiscoveryGivesAnUnconfiguredDeviceAFreeAddressOfTheHostsNetwork) {
  discover();
  EXPECT_EQ(device->count("configures"), 1u);
  const ULONG taken = device->currentAddress();
  EXPECT_EQ(taken & 0xFFFFFF00, 0xC0A84D00u);
  EXPECT_NE(taken & 0xFF, 0u);
  EXPECT_NE(taken & 0xFF, 0xFFu);
  EXPECT_NE(taken, 0xC0A84D01u) << "the host's own address";
  ASSERT_EQ(enumerated, (std::vector<DWORD>{kFirstHandle}));
  LONG address = 0;
  ASSERT_EQ(QMX(QmxGetLongPrinter)(kClient, kFirstHandle, PropertyKey::IpAddress, &address), 0u);
  EXPECT_EQ(static_cast<ULONG>(address), taken);
}

}  // namespace
