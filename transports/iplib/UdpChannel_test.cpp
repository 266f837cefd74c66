/*
 * Drives UdpChannel over loopback with raw sockets as the remote ends. The receiver runs on the
 * channel's thread, so the tests that expect datagrams collect them in an Inbox and wait for a
 * count before they look. The cases cover sending and source ports without a connection, filtering
 * with one, a port in use, and the quiet after stop().
 */
#include "transports/iplib/UdpChannel.h"

#include "export/Common/Exception.h"
#include "platform/net/testing/RawSocket.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

// What the channel's receiver got, with a bounded wait for it.
struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<std::pair<std::string, USHORT>> datagrams;

  UdpChannel::Receiver receiver() {
    return [this](std::unique_ptr<Data> datagram, const SocketAddress& source) {
      std::lock_guard<std::mutex> hold(lock);
      datagrams.emplace_back(std::string(reinterpret_cast<const char*>(datagram->getBuffer()), datagram->size()),
                             source.getPort());
      arrived.notify_all();
    };
  }
  // Gives false after 5 seconds without enough datagrams. The count is tested before the first
  // wait too, so a datagram that came earlier is not missed.
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    return arrived.wait_for(hold, std::chrono::seconds(5), [&] { return datagrams.size() >= count; });
  }
};

}  // namespace

TEST(UdpChannelTest, AnUnconnectedChannelSendsToItsRemoteAndHandsEveryDatagramUpWithItsSource) {
  RawSocket peer = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(peer.valid());
  UdpChannel::Options options;
  options.remote = SocketAddress(kLoopback, peer.port());
  UdpChannel channel(options);
  Inbox inbox;
  channel.start(inbox.receiver());
  // Local port 0 was asked for, so this is the number the system picked.
  ASSERT_NE(channel.getLocalPort(), 0);

  Data query(std::string("query"));
  channel.send(query);
  EXPECT_EQ(query.getErrorCode(), 0);
  char got[16] = {};
  ASSERT_EQ(peer.receiveFrom(got, sizeof got, 5000), 5);
  EXPECT_EQ(std::string(got, 5), "query");

  // Two senders: each datagram arrives whole, with its own source port.
  RawSocket other = RawSocket::openUdp(kLoopback);
  ASSERT_EQ(peer.sendTo("one", 3, kLoopback, channel.getLocalPort()), 3);
  ASSERT_TRUE(inbox.waitFor(1));
  // Sent only after the first has arrived, so that the order in the inbox is fixed.
  ASSERT_EQ(other.sendTo("two!", 4, kLoopback, channel.getLocalPort()), 4);
  ASSERT_TRUE(inbox.waitFor(2));
  EXPECT_EQ(inbox.datagrams[0], std::make_pair(std::string("one"), peer.port()));
  EXPECT_EQ(inbox.datagrams[1], std::make_pair(std::string("two!"), other.port()));
}

TEST(UdpChannelTest, AConnectedChannelTakesOnlyItsRemotesDatagrams) {
  RawSocket device = RawSocket::openUdp(kLoopback);
  RawSocket stranger = RawSocket::openUdp(kLoopback);
  UdpChannel::Options options;
  options.connect = true;
  options.remote = SocketAddress(kLoopback, device.port());
  UdpChannel channel(options);
  Inbox inbox;
  channel.start(inbox.receiver());
  // The stranger sends first: were its datagram let through, it would be expected ahead of the
  // answer, and the size check below would find it.
  ASSERT_EQ(stranger.sendTo("not you", 7, kLoopback, channel.getLocalPort()), 7);
  ASSERT_EQ(device.sendTo("answer", 6, kLoopback, channel.getLocalPort()), 6);
  ASSERT_TRUE(inbox.waitFor(1));
  std::lock_guard<std::mutex> hold(inbox.lock);
  ASSERT_EQ(inbox.datagrams.size(), 1u);
  EXPECT_EQ(inbox.datagrams[0].first, "answer");
}

TEST(UdpChannelTest, ALocalPortInUseFailsConstructionWithTheWinsockCode) {
  // Bound to any address, as the channel's own bind is, so that the two claim the same port.
  RawSocket holder = RawSocket::openUdp(0);  // any address
  ASSERT_TRUE(holder.valid());
  UdpChannel::Options options;
  options.localPort = holder.port();
  try {
    UdpChannel channel(options);
    FAIL() << "bound a port in use";
  } catch (const Exception& e) {
    EXPECT_EQ(e.getCode(), WSAEADDRINUSE);
  }
}

TEST(UdpChannelTest, StopEndsAPendingReceiveAndNothingIsHandedUpAfterIt) {
  UdpChannel channel(UdpChannel::Options{});
  Inbox inbox;
  channel.start(inbox.receiver());
  EXPECT_TRUE(channel.isRunning());
  channel.stop();
  EXPECT_FALSE(channel.isRunning());
  channel.stop();  // again: nothing
  RawSocket peer = RawSocket::openUdp(kLoopback);
  // The port number was stored at construction, so it can still be read after the close.
  peer.sendTo("late", 4, kLoopback, channel.getLocalPort());
  std::lock_guard<std::mutex> hold(inbox.lock);
  EXPECT_TRUE(inbox.datagrams.empty());
}
