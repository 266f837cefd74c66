// The ESC road of the DOV3 scanner connection, end to end through the
// plug-in PNQThbn3 loaded by name, in a private network against pnqtsim
// running as a program of its own: the core's "escCommandVisitor" on the
// scanner connection its connection manager builds (which opens the
// device's HID channel first, found by the HID device's record), a scan
// started by an ESC request, and a device that resets the scan channel
// between a request and its reply.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/frame/LinkedComponent.h"
#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/testing/SimProgram.h"
#include "transports/dov3/testing/ComponentProbe.h"

using namespace dov3::testing;
using platform::net::testing::dotted;
using platform::net::testing::NetStage;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using PlainExport = DWORD (*)();

template <class Function>
Function exportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const Bytes kVersion = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
const Bytes kScanGo = {0x1B, 0x53, 0x47, 0, 0, 0, 0, 0};
constexpr DWORD kReplyTimeout = 8000;

// A device record as the discoverer makes one per device kind: the same
// address and port, the kind's channel and its own handle.
std::string record(const char* device, std::uint32_t address, LONG channel, LONG handle) {
  std::string text;
  setStringProperty(text, PropertyKey::Device, device);
  setLongProperty(text, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(text, PropertyKey::IpPort, 9100);
  setLongProperty(text, PropertyKey::ChannelId, channel);
  setLongProperty(text, PropertyKey::Handle, handle);
  return text;
}

bool isReply(const Bytes& data, unsigned char second, unsigned char third) {
  return data.size() >= 3 && data[0] == 0x1B && data[1] == second && data[2] == third;
}

// The plug-in initialised as the core initialises it, with a short ESC
// reply time-out in its settings.
class Dov3EscRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PNQT_REQUIRE_STAGE(stage);
    module = LoadLibraryA("PNQThbn3.dll");
    ASSERT_NE(module, nullptr) << GetLastError();
    Localize::createInstance(module);
    {
      QmxSettings settings;
      ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "NpaTimeout", kReplyTimeout, 1));
    }
    ASSERT_EQ(exportOf<PlainExport>(module, "TransportInitialize")(), 0);
    connections = exportOf<ConnectionManager* (*)()>(module, "TransportGetConnectionManager")();
    visitors = exportOf<VisitorManager* (*)()>(module, "TransportGetVisitorManager")();
    ASSERT_NE(connections, nullptr);
    ASSERT_NE(visitors, nullptr);
  }
  void TearDown() override {
    if (!module) return;
    exportOf<PlainExport>(module, "TransportUninitialize")();
    Localize::destroyInstance();
    FreeLibrary(module);
  }

  // The scanner connection with the probe above its top layer, as the
  // core's scanner would be.
  LinkedComponent* scanner(const std::string& text) {
    LinkedComponent* connection = connections->doGet(nullptr, text, "bidi");
    EXPECT_EQ(connection->getName(), "CpdScannerbidi");
    connection->setPeer(0, &core);
    return connection;
  }

  // One ESC request through the plug-in's visitor: the visitor's result,
  // the request's count sent, and the time taken.
  struct Outcome {
    DWORD result;
    int transferred;
    milliseconds took;
  };
  Outcome request(LinkedComponent* connection, const Bytes& bytes) {
    Data data(bytes.data(), static_cast<int>(bytes.size()));
    Visitor* visitor = visitors->doGet("escCommandVisitor");
    // As the core sends it: from the device above, down the chain.
    visitor->setData(&data);
    visitor->setTarget(&core);
    const auto start = Clock::now();
    connection->doAccept(*visitor);
    const Outcome outcome{visitor->getErrorCode(), data.getTransferred(),
                          std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
    EXPECT_EQ(data.getErrorCode(), outcome.result) << "the data carry the visitor's result";
    visitors->doRelease(visitor);
    return outcome;
  }

  NetStage stage{true};
  HMODULE module = nullptr;
  ConnectionManager* connections = nullptr;
  VisitorManager* visitors = nullptr;
  ComponentProbe core;
};

// The scanner connection opens the device's HID channel (found through the
// HID device's record) before its own; a version request gets its reply,
// and a scan started by an ESC request brings the whole image up, then the
// status; closing closes both channels.
TEST_F(Dov3EscRoadTest, EscRequestsGetTheirRepliesAndTheScanAfterTheHidChannelOpened) {
  sim::testing::SimProgram device("dov3esc", {"net add s dov3 " + dotted(stage.device), "net set s tickle 0",
                                              "on s cpd-scan 200000 16384", "net start s"});
  ASSERT_TRUE(device.isReady());
  LinkedComponent* hid = connections->doGet(nullptr, record("CpdHid", stage.device, 4, 0x4801), "alert");
  ASSERT_EQ(hid->getName(), "CpdHidalert");
  LinkedComponent* scan = scanner(record("CpdScanner", stage.device, 2, 0x4802));
  ASSERT_EQ(scan->open(), 0);
  EXPECT_EQ(device.command("on s count opens.hid"), "ok 1") << "the HID channel opens with the scanner";
  EXPECT_EQ(device.command("on s count opens.scan"), "ok 1");

  const Outcome version = request(scan, kVersion);
  EXPECT_EQ(version.result, 0);
  EXPECT_EQ(version.transferred, 8);
  ASSERT_EQ(core.accepted().size(), 1u);
  EXPECT_TRUE(isReply(core.accepted()[0], 0x73, 0x76));

  request(scan, kScanGo);
  ASSERT_TRUE(core.waitFor([&] {
    const auto all = core.accepted();
    return !all.empty() && isReply(all.back(), 0x53, 0x53);
  })) << "the status after the scan data";
  size_t image = 0;
  for (const Bytes& data : core.accepted())
    for (size_t at = 0; at + 8 <= data.size() && isReply(Bytes(data.begin() + at, data.begin() + at + 3), 0x73, 0x64);) {
      const size_t length = data[at + 3] | data[at + 4] << 8;
      image += length;
      at += 8 + length;
    }
  EXPECT_EQ(image, 200000u);
  EXPECT_EQ(device.command("on s requests esc"), "ok 2");

  EXPECT_EQ(scan->close(), 0);
  connections->doRelease(scan);
  connections->doRelease(hid);
}

// The device takes a request and resets the scan channel without an
// answer: the request fails at once (it is not reported answered), a request while
// the channel is down fails with nothing counted and reaches no device, and
// once the connection is opened again the same request is answered. The
// device holds exactly the requests reported sent, each whole.
TEST_F(Dov3EscRoadTest, AResetBetweenRequestAndReplyFailsTheRequestAndLosesNothingAfterTheReopen) {
  sim::testing::SimProgram device("dov3escreset", {"net add s dov3 " + dotted(stage.device), "net set s tickle 0",
                                                   "on s esc-reply 1b5356 none", "net fault s reset scan 8",
                                                   "net start s"});
  ASSERT_TRUE(device.isReady());
  LinkedComponent* scan = scanner(record("CpdScanner", stage.device, 2, 0x4802));
  ASSERT_EQ(scan->open(), 0);

  const Outcome lost = request(scan, kVersion);
  EXPECT_NE(lost.result, 0);
  EXPECT_EQ(lost.transferred, 8) << "the device took the request";
  EXPECT_LT(lost.took, milliseconds(kReplyTimeout / 2)) << "the loss ends the wait, not the time-out";
  EXPECT_EQ(device.command("on s requests esc"), "ok 1");
  ASSERT_TRUE(core.waitFor([&] {
    for (const std::string& name : core.visitors())
      if (name == "ConnectionLost") return true;
    return false;
  })) << "the loss reached the top of the connection";

  const Outcome down = request(scan, kVersion);
  EXPECT_NE(down.result, 0);
  EXPECT_EQ(down.transferred, 0) << "nothing is counted while the channel is down";

  // The close of a channel the device reset may report the socket's code.
  scan->close();
  ASSERT_EQ(device.command("on s esc-reply 1b5356 1b73760300000000414243"), "ok");
  ASSERT_EQ(scan->open(), 0);
  const Outcome again = request(scan, kVersion);
  EXPECT_EQ(again.result, 0);
  EXPECT_EQ(again.transferred, 8);
  EXPECT_EQ(device.command("on s requests esc"), "ok 2") << "the first and the repeated request, each whole";
  EXPECT_EQ(device.command("on s request esc 1"), "ok 1B 53 56 00 00 00 00 00");
  size_t replies = 0;
  for (const Bytes& data : core.accepted()) replies += isReply(data, 0x73, 0x76);
  EXPECT_EQ(replies, 1u);
  EXPECT_EQ(scan->close(), 0);
  connections->doRelease(scan);
}

}  // namespace
