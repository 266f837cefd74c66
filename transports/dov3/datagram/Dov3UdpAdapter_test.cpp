// The cache connection (protocol over UDP adapter): against the simulated
// device, and against a hand-driven peer that answers with malformed
// datagrams.
#include "transports/dov3/datagram/Dov3UdpAdapter.h"

#include "export/Common/Win32Exception.h"
#include "platform/net/testing/NetStage.h"
#include "platform/net/testing/RawSocket.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "sim/NetDevice.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/testing/ComponentProbe.h"
#include "transports/dov3/testing/SimDevices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace std::chrono_literals;
using namespace dov3::testing;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

struct CacheConnection {
  CacheConnection(ULONG address, USHORT port, LONG channelId = 1) : protocol(text(channelId)), adapter(address, port) {
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
    protocol.requestTimeout = 2000;
  }
  ~CacheConnection() { adapter.setPeer(0, nullptr); }
  static std::string text(LONG channelId) {
    std::string property;
    setLongProperty(property, PropertyKey::ChannelId, channelId);
    return property;
  }
  ComponentProbe upper;
  Dov3Protocol protocol;
  Dov3UdpAdapter adapter;
};

const unsigned char kUniqueId[6] = {0, 1, 2, 3, 4, 5};

}  // namespace

TEST(Dov3UdpAdapterTest, CacheRequestToTheDeviceBringsItsCacheUpAsAnNpaPacket) {
  platform::net::testing::NetStage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  sim::NetDevice device(dov3::testing::simConfig(stage, 0ms));
  ASSERT_EQ(device.start(), "");
  CacheConnection connection(stage.device, stage.udpPort);
  EXPECT_EQ(connection.protocol.getCache(), 0);
  ASSERT_EQ(connection.upper.accepted().size(), 1u);
  const Bytes packet = connection.upper.accepted()[0];
  ASSERT_GE(packet.size(), 9u);
  EXPECT_EQ(packet[0], 0xA5);
  EXPECT_EQ((Bytes(packet.begin() + 4, packet.begin() + 8)), (Bytes{0xE0, 0x81, 0x00, 0xFF}));
  EXPECT_EQ(size_t{packet[1]} << 8 | packet[2], packet.size() - 3);
  EXPECT_EQ(device.count("cacheRequests"), 1u);
}

TEST(Dov3UdpAdapterTest, ScanHostRegistrationReportsTheDevicesResult) {
  const std::pair<std::uint32_t, int> results[] = {{0, 0}, {2, 122}, {7, 31}};
  for (auto [registerResult, expected] : results) {
    platform::net::testing::NetStage stage(false);
    PNQT_REQUIRE_STAGE(stage);
    sim::NetConfig config = dov3::testing::simConfig(stage, 0ms);
    config.registerResult = registerResult;
    sim::NetDevice device(config);
    ASSERT_EQ(device.start(), "");
    CacheConnection connection(stage.device, stage.udpPort, 2);
    EXPECT_EQ(connection.protocol.registerScanHost("HOSTPC", "1234", 1252, kUniqueId), expected) << registerResult;
    ASSERT_EQ(device.registrations().size(), 1u);
  }
}

TEST(Dov3UdpAdapterTest, MalformedRepliesAreIgnoredAndTheWholeOneIsTaken) {
  RawSocket peer = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(peer.valid());
  CacheConnection connection(kLoopback, peer.port());
  const Bytes good = message(1, 1, 0, 0x80000001, concat({Bytes(16, 0), {9, 9, 9, 9, 9, 0xCA, 0xFE}}));
  const std::vector<Bytes> malformed = {
      {},
      bytesOf("junk"),
      Bytes(good.begin(), good.begin() + 30),                       // cut inside the header
      message(1, 1, 0, 0x80000001, Bytes(20, 0)),                   // payload of 4 bytes
      message(1, 1, 0, 0x80000001, Bytes(30, 0), 100),             // states more than it holds
      message(1, 1, 0, 0x80000001, Bytes(30, 0), 0xFFFFFFF0),      // a length that wraps
      concat({good, {0}}),                                          // a byte beyond its length
      message(9, 1, 0, 0x80000001, Bytes(30, 0)),                   // unknown port id
      message(1, 1, 0, 0x80000004, {}),                             // register reply without its word
  };
  std::thread device([&] {
    char request[64];
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    if (peer.receiveFrom(request, sizeof request, 5000, &from, &port) != 24) return;
    for (const Bytes& datagram : malformed) peer.sendTo(datagram.data(), datagram.size(), from, port);
    peer.sendTo(good.data(), good.size(), from, port);
  });
  EXPECT_EQ(connection.protocol.getCache(), 0);
  device.join();
  EXPECT_EQ(connection.upper.accepted(), (std::vector<Bytes>{{0xA5, 0, 7, 0x50, 0xE0, 0x81, 0, 0xFF, 0xCA, 0xFE}}));
}

// A loopback UDP port that nobody holds and that stays free: taken below
// the kernel's ephemeral range, which other tests' sockets are given ports
// from (a port the kernel handed out and that was closed again could be
// handed to a neighbour at once). 0 when none was found.
std::uint16_t freePortBelowTheEphemeralRange() {
  unsigned low = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low;
  if (low <= 10000) return 0;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto port = static_cast<std::uint16_t>(std::uniform_int_distribution<unsigned>(10000, low - 1)(random));
    if (RawSocket::openUdp(kLoopback, port).valid()) return port;
  }
  return 0;
}

TEST(Dov3UdpAdapterTest, ARefusedDatagramDoesNotStopTheReceiver) {
  const std::uint16_t port = freePortBelowTheEphemeralRange();
  ASSERT_NE(port, 0);
  CacheConnection connection(kLoopback, port);
  connection.protocol.requestTimeout = 200;
  // Nobody listens: the host answers port unreachable (10054 on the next
  // receive), and the request times out.
  EXPECT_EQ(connection.protocol.getCache(), 1460);
  RawSocket peer = RawSocket::openUdp(kLoopback, port);
  ASSERT_TRUE(peer.valid());
  const Bytes good = message(1, 1, 0, 0x80000001, concat({Bytes(16, 0), {1, 2, 3, 4, 5, 6}}));
  std::thread device([&] {
    char request[64];
    std::uint32_t from = 0;
    std::uint16_t fromPort = 0;
    if (peer.receiveFrom(request, sizeof request, 5000, &from, &fromPort) == 24)
      peer.sendTo(good.data(), good.size(), from, fromPort);
  });
  connection.protocol.requestTimeout = 5000;
  EXPECT_EQ(connection.protocol.getCache(), 0);
  device.join();
}
