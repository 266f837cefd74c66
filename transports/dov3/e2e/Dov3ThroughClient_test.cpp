// The DOV3 transport through the client library: PNQTcomc loaded by name
// activates the server program PNQTcoms, whose service library loads the
// plug-in PNQThbn3; all of them run in a private network, where the server
// finds a simulated all-in-one and prints to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/NetStage.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "sim/NetDevice.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;
using platform::net::testing::ipv4;

const Bytes kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

#define PNQT_DOV3_CLIENT_FUNCTIONS(F)                                                                            \
  F(QmxInitialize) F(QmxUninitialize) F(QmxGetClientId) F(QmxDiscovery) F(QmxEnumPrinters) F(QmxOpenPrinter)   \
  F(QmxClosePrinter) F(QmxStartJobPrinter) F(QmxWritePrinter) F(QmxEndJobPrinter) F(QmxGetStringPrinter)

struct Api {
#define PNQT_FIELD(name) decltype(&::name) name = nullptr;
  PNQT_DOV3_CLIENT_FUNCTIONS(PNQT_FIELD)
#undef PNQT_FIELD

  bool load(const char* file) {
    HMODULE module = LoadLibraryA(file);
    if (!module) return false;
    bool all = true;
#define PNQT_RESOLVE(name)                                                                             \
  name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
  all = all && name != nullptr;
    PNQT_DOV3_CLIENT_FUNCTIONS(PNQT_RESOLVE)
#undef PNQT_RESOLVE
    return all;
  }
};

std::vector<DWORD> handles;
void onHandle(DWORD, DWORD handle) { handles.push_back(handle); }

class Dov3ThroughClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The namespace first: the server program started later lives in it.
    network = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "10.6.0.1/24", {"10.6.0.20"}}});
    PNQT_REQUIRE_NAMESPACE(*network);
    sim::NetConfig config;
    config.address = ipv4("10.6.0.20");
    config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x66};
    config.device.identity.vendorId = 0x0ABC;
    config.device.identity.productId = 0x0005;
    device = std::make_unique<sim::NetDevice>(config);
    ASSERT_EQ(device->start(), "");

    ASSERT_TRUE(com_testing::registerServer());
    QmxSettings settings;
    ASSERT_TRUE(settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0));
    ASSERT_TRUE(settings.setLong("Runtime\\", "DefaultModelId", 0x0ABC0005, 0));
    ASSERT_TRUE(settings.setLong("Runtime\\SupportedDevices\\", "DOV3CpdPrinter", 1, 0));
    ASSERT_TRUE(settings.setLong("Settings\\", "TeojInterval", 50, 0));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    comStarted = true;
    ASSERT_TRUE(api.load("PNQTcomc.dll"));
    ASSERT_EQ(api.QmxInitialize(), 0u);
    initialized = true;
  }

  void TearDown() override {
    if (initialized) {
      EXPECT_EQ(api.QmxUninitialize(), 0u);
    }
    if (comStarted) CoUninitialize();
    device.reset();
    network.reset();
  }

  std::unique_ptr<platform::net::testing::NetNamespace> network;
  std::unique_ptr<sim::NetDevice> device;
  Api api;
  bool comStarted = false;
  bool initialized = false;
};

TEST_F(Dov3ThroughClientTest, APrintJobRunsThroughClientServerAndPlugIn) {
  DWORD clientId = 0;
  ASSERT_EQ(api.QmxGetClientId(&clientId, nullptr), 0u);
  ASSERT_EQ(api.QmxDiscovery(clientId, "DOV3", ""), 0u);
  handles.clear();
  ASSERT_EQ(api.QmxEnumPrinters(clientId, "DOV3", nullptr, &onHandle), 0u);
  ASSERT_EQ(handles.size(), 1u);
  const DWORD printer = handles.front();
  char address[64] = {};
  DWORD needed = 0;
  ASSERT_EQ(api.QmxGetStringPrinter(clientId, printer, PropertyKey::Address, address, sizeof address, &needed), 0u);
  EXPECT_STREQ(address, "0000AA11BB66");

  ASSERT_EQ(api.QmxOpenPrinter(clientId, printer), 0u);
  ASSERT_EQ(api.QmxStartJobPrinter(clientId, printer, 7, "queue", "host", "job", nullptr), 0u);
  // More than two buffers' worth, in spooler-sized pieces.
  Bytes job(300000);
  for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>(i * 13 + 1);
  job[0] = 0x1B;
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  for (std::size_t at = 0; at < job.size(); at += 4096) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(4096, job.size() - at));
    DWORD written = 0;
    ASSERT_EQ(api.QmxWritePrinter(clientId, printer, job.data() + at, size, &written), 0u);
    ASSERT_EQ(written, size);
  }
  ASSERT_EQ(api.QmxEndJobPrinter(clientId, printer), 0u);
  EXPECT_EQ(api.QmxClosePrinter(clientId, printer), 0u);
  ASSERT_TRUE(device->waitFor([&] { return device->printData().size() >= job.size(); }, 30s));
  EXPECT_TRUE(device->printData() == job);
  EXPECT_EQ(device->count("jobs"), 1u);
}

}  // namespace
