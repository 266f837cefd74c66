// The DAZ1 transport end to end: the service library PNQTserv loaded by
// name, as the communication server loads it, with "Transports\Network"
// naming the plug-in PNQThbn1 for "DAZ1", finds a simulated DAZ1 printer by
// broadcast in a private network and prints to it through the datagram
// protocol while datagrams are lost, repeated and reordered.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "service/api/QmxApi.h"
#include "service/model/PropertyKeys.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"

namespace {

using namespace std::chrono_literals;

constexpr DWORD kClient = 7;
constexpr DWORD kFirstHandle = 0x4001;
const std::vector<unsigned char> kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

class LoadedService {
 public:
  LoadedService() : handle(LoadLibraryA("PNQTserv.dll")) {
    EXPECT_NE(handle, nullptr) << GetLastError();
    Localize::createInstance(handle);
  }
  ~LoadedService() {
    Localize::destroyInstance();
    if (handle) FreeLibrary(handle);
  }
  template <class Function>
  Function get(const char* name) const {
    FARPROC address = GetProcAddress(handle, name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }
  HMODULE handle;
};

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
    sim::NetConfig config;
    config.protocol = sim::NetProtocol::Daz1;
    config.address = stage->device;
    config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
    config.name = "SIMPRN";
    config.device.identity.vendorId = 0x0ABC;
    config.device.identity.productId = 0x0005;
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");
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
    EXPECT_EQ(QMX(QmxOpenPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxStartJobPrinter)(kClient, handle, 12, "queue", "host", "job", "user"), 0u);
    unsigned char start = 1;
    for (std::size_t size : sizes) {
      const auto piece = pattern(size, start++);
      DWORD written = 0;
      EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, piece.data(), static_cast<DWORD>(size), &written), 0u);
      EXPECT_EQ(written, size);
      job.insert(job.end(), piece.begin(), piece.end());
    }
    DWORD written = 0;
    EXPECT_EQ(QMX(QmxWritePrinter)(kClient, handle, kEndOfJobMarker.data(), static_cast<DWORD>(kEndOfJobMarker.size()),
                                   &written),
              0u);
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    EXPECT_EQ(QMX(QmxEndJobPrinter)(kClient, handle), 0u);
    EXPECT_EQ(QMX(QmxClosePrinter)(kClient, handle), 0u);
    return job;
  }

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

}  // namespace
