// The print and report roads of the DOV3 sessions, end to end in a private
// network against pnqtsim running as a program of its own: a large write
// that the device cuts short by resetting the channel, a device that drops
// off the network and comes back, two devices printing at once, and the
// panel reports of a device whose HID connection is open.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/net/testing/NetStage.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/testing/SimProgram.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/channel/Dov3TcpAdapter.h"
#include "transports/dov3/datagram/Dov3UdpListener.h"
#include "transports/dov3/hid/Dov3HidReportLayer.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"
#include "transports/dov3/hid/Dov3HidSession.h"
#include "transports/dov3/identity/HostAdapterAddress.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"
#include "transports/dov3/session/Dov3PrintSession.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"
#include "transports/iplib/SocketAddress.h"

using namespace dov3::testing;
using platform::net::testing::dotted;
using platform::net::testing::NetStage;

namespace {

const Bytes kPowerOnReset(Dov3PrintSession::kPowerOnResetAlert, Dov3PrintSession::kPowerOnResetAlert + 8);

// The printer connection as the connection factories build it.
struct PrintConnection {
  explicit PrintConnection(std::uint32_t address)
      : protocol(channelText(1)), adapter(addressToString(address), 9100) {
    session.setPeer(0, &core);
    session.setPeer(1, &npa);
    npa.setPeer(0, &session);
    npa.setPeer(1, &protocol);
    protocol.setPeer(0, &npa);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    session.firstRetryWait = 50;
    session.maxRetryWait = 400;
  }
  ~PrintConnection() { session.close(); }
  size_t alerts() {
    size_t count = 0;
    for (const Bytes& data : core.accepted()) count += data == kPowerOnReset;
    return count;
  }

  ComponentProbe core;
  Dov3PrintSession session;
  Dov3NpaProtocol npa;
  Dov3Protocol protocol;
  Dov3TcpAdapter adapter;
};

Bytes job(size_t size, unsigned seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(0x20 + (i * 13 + seed + i / 509) % 0x5F);
  return bytes;
}

std::string hex(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

size_t number(const std::string& reply) { return reply.rfind("ok ", 0) == 0 ? std::stoul(reply.substr(3)) : 0; }

// The device's print data from `offset`, as hexadecimal text.
std::string printed(sim::testing::SimProgram& device, const std::string& name, size_t offset, size_t length) {
  const std::string reply = device.command("on " + name + " print-data " + std::to_string(offset) + " " +
                                           std::to_string(length));
  return reply.rfind("ok ", 0) == 0 ? reply.substr(3) : reply;
}

class Dov3RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PNQT_REQUIRE_STAGE(stage);
    Localize::createInstance(nullptr);
  }
  NetStage stage{true};
};

// One large write meets a device that resets the channel part-way: the
// write answers what the TCP stack took and leaves the rest in the buffer;
// written again once the session has recovered, the rest reaches the
// device whole behind what it kept.
TEST_F(Dov3RoadTest, AWriteCutShortByAResetCountsOnlyWhatWentAndTheRestFollowsTheRecovery) {
  sim::testing::SimProgram device("dov3partial", {"net add p dov3 " + dotted(stage.device), "net set p tickle 0",
                                                  "net fault p reset print 300000", "net start p"});
  ASSERT_TRUE(device.isReady());
  PrintConnection printer(stage.device);
  ASSERT_EQ(printer.session.open(), 0);
  // More than the socket buffers of both ends can take in before the reset.
  const Bytes data = job(48 * 1024 * 1024, 1);
  Data buffer(data.data(), static_cast<int>(data.size()));
  printer.session.doWrite(buffer);
  ASSERT_NE(buffer.getErrorCode(), 0) << "48 MiB cannot all be taken before the reset";
  const size_t went = static_cast<size_t>(buffer.getTransferred());
  EXPECT_EQ(went + static_cast<size_t>(buffer.size()), data.size()) << "counted and left add up to the write";
  EXPECT_TRUE(std::equal(buffer.getBuffer(), buffer.getBuffer() + buffer.size(), data.begin() + went))
      << "what is left is the unsent tail";
  ASSERT_TRUE(printer.core.waitFor([&] { return printer.alerts() == 1; }));
  ASSERT_TRUE(printer.session.waitUntilUp(10000));
  const size_t kept = number(device.command("on p print-size"));
  ASSERT_GE(kept, 300000u);
  ASSERT_LE(kept, went);
  // The job goes on with the rest.
  printer.session.doWrite(buffer);
  ASSERT_EQ(buffer.getErrorCode(), 0);
  EXPECT_EQ(buffer.size(), 0);
  const size_t rest = data.size() - went;
  EXPECT_EQ(device.command("on p wait print-size " + std::to_string(kept + rest) + " 60000"), "ok");
  EXPECT_TRUE(printed(device, "p", kept, 4096) == hex(Bytes(data.begin() + went, data.begin() + went + 4096)));
  EXPECT_TRUE(printed(device, "p", kept + rest - 4096, 4096) == hex(Bytes(data.end() - 4096, data.end())));
}

// The device goes off the network in the middle of a job and comes back:
// the writes after the loss fail at once with nothing sent (what the lost
// channel carried may be gone, and the writer has been told); once it is
// back the core hears one power-on-reset and a write goes whole.
TEST_F(Dov3RoadTest, ADeviceThatDropsOffAndComesBackGetsTheJobsRestAndOneAlert) {
  sim::testing::SimProgram device("dov3drop", {"net add p dov3 " + dotted(stage.device), "net set p tickle 1000",
                                               "net start p"});
  ASSERT_TRUE(device.isReady());
  PrintConnection printer(stage.device);
  ASSERT_EQ(printer.session.open(), 0);
  const Bytes first = job(100000, 2);
  Data one(first.data(), static_cast<int>(first.size()));
  printer.session.doWrite(one);
  ASSERT_EQ(one.getErrorCode(), 0);
  EXPECT_EQ(device.command("on p wait print-size 100000 10000"), "ok");
  ASSERT_EQ(device.command("net stop p"), "ok");
  ASSERT_TRUE(printer.session.waitUntilRecovering(10000));
  const Bytes second = job(50000, 3);
  Data two(second.data(), static_cast<int>(second.size()));
  printer.session.doWrite(two);
  EXPECT_EQ(two.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(two.getTransferred(), 0);
  EXPECT_EQ(two.size(), 50000);
  ASSERT_TRUE(printer.session.waitForReopenAttempts(2, 10000));
  printer.session.doWrite(two);
  EXPECT_EQ(two.getErrorCode(), ERROR_DEVICE_NOT_CONNECTED) << "told once: no wait";
  EXPECT_EQ(two.size(), 50000);
  ASSERT_EQ(device.command("net start p"), "ok");
  ASSERT_TRUE(printer.core.waitFor([&] { return printer.alerts() == 1; }));
  printer.session.doWrite(two);
  EXPECT_EQ(two.getErrorCode(), 0);
  EXPECT_EQ(two.getTransferred(), 50000);
  EXPECT_EQ(device.command("on p wait print-size 150000 10000"), "ok");
  EXPECT_TRUE(printed(device, "p", 100000, 50000) == hex(second));
  EXPECT_EQ(printer.alerts(), 1u);
}

TEST_F(Dov3RoadTest, TwoDevicesPrintAtOnce) {
  sim::testing::SimProgram devices("dov3two", {"net add a dov3 " + dotted(stage.device), "net start a",
                                               "net add b dov3 " + dotted(stage.otherDevice), "net start b"});
  ASSERT_TRUE(devices.isReady());
  PrintConnection a(stage.device), b(stage.otherDevice);
  ASSERT_EQ(a.session.open(), 0);
  ASSERT_EQ(b.session.open(), 0);
  const Bytes jobA = job(2000000, 4), jobB = job(2000000, 5);
  auto print = [](PrintConnection& printer, const Bytes& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 65536) {
      Data data(bytes.data() + at, static_cast<int>(std::min<size_t>(65536, bytes.size() - at)));
      printer.session.doWrite(data);
      ASSERT_EQ(data.getErrorCode(), 0);
    }
  };
  std::thread second([&] { print(b, jobB); });
  print(a, jobA);
  second.join();
  EXPECT_EQ(devices.command("on a wait print-size 2000000 10000"), "ok");
  EXPECT_EQ(devices.command("on b wait print-size 2000000 10000"), "ok");
  EXPECT_TRUE(printed(devices, "a", 1996000, 4000) == hex(Bytes(jobA.end() - 4000, jobA.end())));
  EXPECT_TRUE(printed(devices, "b", 1996000, 4000) == hex(Bytes(jobB.end() - 4000, jobB.end())));
}

// The host registers with the device and its panel reports come up the
// device's HID connection.
TEST_F(Dov3RoadTest, PanelReportsReachTheHidSessionOfTheirDevice) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setLong("Dov3\\Settings\\", "HidUdpPort", 19411, 0));
  Dov3UdpListener::startWait = 0;
  sim::testing::SimProgram device("dov3panel", {"net add h dov3 " + dotted(stage.device), "net start h"});
  ASSERT_TRUE(device.isReady());
  std::string text = channelText(4, stage.device, 9100);
  setLongProperty(text, PropertyKey::Handle, 0x4801);
  {
    ComponentProbe core, channel;
    Dov3HidSession session(text);
    Dov3HidReportLayer layer(text);
    session.setPeer(0, &core);
    session.setPeer(1, &layer);
    layer.setPeer(0, &session);
    layer.setPeer(1, &channel);
    ASSERT_EQ(session.open(), 0);
    EXPECT_EQ(device.command("net registrations h"), "ok 1");
    ASSERT_EQ(device.command("on h hid-report A500034001F2"), "ok");
    ASSERT_TRUE(core.waitFor([&] { return !core.accepted().empty(); }));
    EXPECT_EQ(core.accepted().front(), (Bytes{0xA5, 0x00, 0x03, 0x40, 0x01, 0xF2}));
  }
  Dov3HidReportListener::destroyInstance();
  NetBiosLibrary::destroyInstance();
  IpHelperLibrary::destroyInstance();
}

}  // namespace
