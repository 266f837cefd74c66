// A DOV3 channel (protocol over TCP adapter) against the simulated network
// device: in a private network namespace where one can be made, else on
// loopback with ports of the test's own.
#include "transports/dov3/channel/Dov3TcpAdapter.h"

#include "platform/kernel/kernel.h"
#include "platform/net/testing/NetStage.h"
#include "platform/net/testing/ThreadProbe.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/channel/Dov3InterruptOpenVisitor.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"
#include "transports/iplib/SocketAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using namespace dov3::testing;

namespace {

constexpr auto kBound = 10s;

struct Channel {
  Channel(const platform::net::testing::NetStage& stage, LONG channelId)
      : protocol(text(channelId)), adapter(addressToString(stage.device), stage.tcpPort) {
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    protocol.openTimeout = 5000;
  }
  ~Channel() {
    protocol.close();
    adapter.setPeer(0, nullptr);
    protocol.setPeer(0, nullptr);
  }
  static std::string text(LONG channelId) {
    std::string property;
    setLongProperty(property, PropertyKey::ChannelId, channelId);
    return property;
  }
  size_t losses() {
    size_t count = 0;
    for (const auto& name : upper.visitors()) count += name == "ConnectionLost";
    return count;
  }

  ComponentProbe upper;
  Dov3Protocol protocol;
  Dov3TcpAdapter adapter;
};

}  // namespace

TEST(Dov3TcpChannelTest, OpensStaysAliveOnTicklesCarriesFramesAndClosesWithoutALoss) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 50ms));
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 1);
  channel.protocol.monitorTick = 20;
  channel.protocol.silenceLimit = 500;
  ASSERT_EQ(channel.protocol.open(), 0);
  EXPECT_TRUE(channel.adapter.isConnected());
  EXPECT_NE(channel.adapter.getLocalPort(), 0);
  // Many silence limits' worth of the device's keep-alive, and no loss.
  // (The device's tickle counter wakes no waiter: short bounded waits.)
  const size_t before = device.count("tickles");
  const auto enough = [&] { return device.count("tickles") >= before + 30; };
  for (int round = 0; round < 200 && !enough(); ++round) device.waitFor(enough, 50ms);
  ASSERT_TRUE(enough());
  EXPECT_EQ(channel.losses(), 0u);
  device.sendRaw(1, streamFrame(bytesOf("alert")));
  ASSERT_TRUE(channel.upper.waitFor([&] { return !channel.upper.accepted().empty(); }));
  EXPECT_EQ(channel.upper.accepted()[0], bytesOf("alert"));
  Data print(std::string("\x1b@print"));
  channel.protocol.doWrite(print);
  EXPECT_EQ(print.getErrorCode(), 0);
  EXPECT_EQ(print.size(), 0);
  EXPECT_EQ(channel.protocol.close(), 0);
  EXPECT_FALSE(channel.adapter.isConnected());
  EXPECT_TRUE(device.waitFor([&] { return device.count("hostCloses") >= 1; }, kBound));
  EXPECT_EQ(channel.losses(), 0u);
  EXPECT_EQ(device.count("opens.print"), 1u);
}

TEST(Dov3TcpChannelTest, ASilentDeviceIsReportedLostOnce) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 2);
  channel.protocol.monitorTick = 20;
  channel.protocol.silenceLimit = 200;
  ASSERT_EQ(channel.protocol.open(), 0);
  ASSERT_TRUE(channel.upper.waitFor([&] { return channel.losses() > 0; }));
  EXPECT_EQ(channel.protocol.close(), 0);
  EXPECT_EQ(channel.losses(), 1u);
}

TEST(Dov3TcpChannelTest, AResetAfterTheAcknowledgementIsOneLossAndLaterWritesCarryTheError) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  sim::NetFault fault;
  fault.resetChannel = 1;
  fault.resetAfter = 20;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 1);
  ASSERT_EQ(channel.protocol.open(), 0);
  Data data(64, 'x');
  channel.protocol.doWrite(data);
  ASSERT_TRUE(channel.upper.waitFor([&] { return channel.losses() > 0; }));
  // The reset is known to the socket now; a write reports it (the first
  // may still be taken by the host's buffers).
  int result = 0;
  for (int attempt = 0; attempt < 20 && result == 0; ++attempt) {
    Data more(1024, 'y');
    channel.protocol.doWrite(more);
    result = more.getErrorCode();
  }
  EXPECT_NE(result, 0);
  channel.protocol.close();
  EXPECT_EQ(channel.losses(), 1u);
}

TEST(Dov3TcpChannelTest, NoAcknowledgementIsBusyAndAnEndBeforeItIsNoLoss) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  sim::NetFault fault;
  fault.noAck = true;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 4);
  channel.protocol.openTimeout = 200;
  EXPECT_EQ(channel.protocol.open(), ERROR_BUSY);
  // The adapter alone, never acknowledged: the device going away is not
  // reported.
  ASSERT_EQ(channel.adapter.open(), 0);
  device.stop();
  Data probe(std::string("x"));
  channel.adapter.doWrite(probe);
  channel.adapter.close();
  EXPECT_EQ(channel.losses(), 0u);
}

TEST(Dov3TcpChannelTest, ARefusedOpenFailsAndALaterOpenMakesAFreshConnection) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  Channel channel(stage, 1);
  EXPECT_EQ(channel.protocol.open(), ERROR_GEN_FAILURE);
  EXPECT_EQ(channel.adapter.open(), 10061);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  ASSERT_EQ(channel.protocol.open(), 0);
  device.sendRaw(1, streamFrame(bytesOf("up")));
  EXPECT_TRUE(channel.upper.waitFor([&] { return !channel.upper.accepted().empty(); }));
  EXPECT_EQ(channel.protocol.close(), 0);
}

// A device that stops reading and falls silent (as one behind a pulled
// cable does) leaves the host's write blocked on a full send buffer; the
// silence monitor ends the connection before it reports the loss, so the
// write returns with what went and the close that follows does not wait
// behind it.
TEST(Dov3TcpChannelTest, AWriteBlockedTowardASilentDeviceEndsWithTheLoss) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 1);
  channel.protocol.monitorTick = 20;
  channel.protocol.silenceLimit = 300;
  ASSERT_EQ(channel.protocol.open(), 0);
  sim::NetFault fault;
  fault.readAtMost = 1;
  fault.readPause = 10s;
  device.setFault(fault);
  const std::size_t size = 32 * 1024 * 1024;
  auto write = std::async(std::launch::async, [&] {
    Data data(std::string(size, 'x'));
    channel.protocol.doWrite(data);
    return data.size();
  });
  const bool ended = write.wait_for(kBound) == std::future_status::ready;
  if (!ended) device.stop();  // lets the blocked write end, so that the test ends
  ASSERT_TRUE(ended) << "the write stayed blocked after the loss";
  EXPECT_GT(write.get(), 0) << "not all of it went";
  ASSERT_TRUE(channel.upper.waitFor([&] { return channel.losses() > 0; }));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(channel.protocol.close(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kBound);
  EXPECT_EQ(channel.losses(), 1u);
}

// An open interrupted from another thread: a connect toward an address
// where nothing answers ends at once (not after the system's time-out), as
// does a wait for a device that took the connection and says nothing; the
// opens after the interrupt fail at once until it is lifted.
TEST(Dov3TcpChannelTest, AnInterruptEndsAnOpenUnderWayAndTheOpensUntilLifted) {
  platform::net::testing::NetStage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  {
    // Nothing answers at the spare address: the connect waits.
    Dov3TcpAdapter nowhere(addressToString(stage.spare), stage.tcpPort);
    std::promise<DWORD> opener;
    std::future<DWORD> opening = opener.get_future();
    DWORD result = 0;
    std::thread open([&] {
      opener.set_value(GetCurrentThreadId());
      result = nowhere.doOpen();
    });
    ASSERT_TRUE(platform::net::testing::awaitBlockedInCall(opening.get(), 5000));
    const auto start = std::chrono::steady_clock::now();
    nowhere.interrupt(true);
    open.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(result, static_cast<DWORD>(WSAEINTR));
  }
  sim::NetConfig config = dov3::testing::simConfig(stage, 0ms);
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Channel channel(stage, 1);
  channel.protocol.openTimeout = 60000;
  sim::NetFault quiet;
  quiet.noAck = true;
  device.setFault(quiet);
  auto opened = std::async(std::launch::async, [&] { return channel.protocol.open(); });
  ASSERT_TRUE(device.waitFor([&] { return device.count("opens.print") == 1; }, kBound));
  const auto start = std::chrono::steady_clock::now();
  // Sent down from above, as the print session sends it.
  Dov3InterruptOpenVisitor interrupt(true);
  interrupt.setTarget(&channel.upper);
  channel.protocol.doAccept(interrupt);
  ASSERT_EQ(opened.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(opened.get(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  device.setFault({});
  EXPECT_EQ(channel.protocol.open(), static_cast<DWORD>(ERROR_GEN_FAILURE)) << "interrupted until lifted";
  EXPECT_EQ(device.count("connections"), 1u) << "no connection tried meanwhile";
  Dov3InterruptOpenVisitor lift(false);
  lift.setTarget(&channel.upper);
  channel.protocol.doAccept(lift);
  EXPECT_EQ(channel.protocol.open(), 0u);
  EXPECT_EQ(channel.losses(), 0u);
}
