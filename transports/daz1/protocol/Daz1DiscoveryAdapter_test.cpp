// The discovery connection (protocol over discovery adapter): a broadcast
// Discover finds the simulated device, and only whole Replies reach the
// discoverer above.
#include "transports/daz1/protocol/Daz1DiscoveryAdapter.h"

#include "platform/net/testing/RawSocket.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"
#include "transports/daz1/core/Daz1DeviceSink.h"
#include "transports/daz1/core/Daz1Visitor.h"
#include "transports/daz1/protocol/Daz1Protocol.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

using Bytes = std::vector<unsigned char>;

// Stands where the discoverer stands: above the protocol, taking the
// discovery visitors' devices.
class Sink : public LinkedComponent, public Daz1DeviceSink {
 public:
  void doAccept(Visitor& visitor) override {
    if (Daz1Visitor* own = asDaz1Visitor(visitor)) own->doAtDaz1Discoverer(*this, getPeer(0));
  }
  using LinkedComponent::doAccept;
  // Called while the test thread may be waiting or reading, so the list is changed under the lock
  // before the waiter is woken.
  void addDiscoveredDevice(const Daz1DiscoveredDevice& device) override {
    std::lock_guard<std::mutex> hold(lock);
    devices.push_back(device);
    changed.notify_all();
  }
  // The predicate looks at the list before sleeping, so a device filed before the call counts too.
  // It is satisfied by count or more devices; a test that wants an exact number must check taken()
  // as well.
  bool waitForDevices(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, timeout, [&] { return devices.size() >= count; });
  }
  std::vector<Daz1DiscoveredDevice> taken() {
    std::lock_guard<std::mutex> hold(lock);
    return devices;
  }

 private:
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Daz1DiscoveredDevice> devices;
};

// Links the three layers as a real connection does: peer 0 is the layer above, peer 1 the layer
// below. Members are destroyed in reverse order, so the adapter stops receiving before the
// protocol and the sink it delivers to are gone.
struct DiscoveryConnection {
  explicit DiscoveryConnection(const IpEndpoint& target) : adapter(target) {
    protocol.setPeer(0, &sink);
    protocol.setPeer(1, &adapter);
    adapter.setPeer(0, &protocol);
  }
  // Cuts the way up first, while protocol and sink still exist; the adapter's own destructor then
  // ends the receiving.
  ~DiscoveryConnection() { adapter.setPeer(0, nullptr); }
  Sink sink;
  Daz1Protocol protocol;
  Daz1DiscoveryAdapter adapter;
};

// Builds a 14-byte header followed by the payload. The command stands at offset 5 and the payload
// length at offsets 12 and 13, high byte first: 60 bytes give 0, 60 and 300 bytes would give 1,
// 44.
Bytes frame(unsigned char command, const Bytes& payload) {
  Bytes bytes = {'D', 'A', 'Z', '1', 0, command, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(payload.size() >> 8),
                 static_cast<unsigned char>(payload.size())};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

}  // namespace

TEST(Daz1DiscoveryAdapterTest, ABroadcastDiscoverFindsTheDeviceWithItsNetwork) {
  sim::testing::Stage stage(true);
  if (stage.skipped()) GTEST_SKIP() << stage.skip;
  ASSERT_TRUE(stage.failure.empty()) << stage.failure;
  sim::NetConfig config;
  config.protocol = sim::NetProtocol::Daz1;
  config.address = stage.device;
  config.tcpPort = config.udpPort = config.probePort = config.hcpPort = config.hcp1Port = 0;
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
  config.name = "SIMPRN";
  config.device.identity.vendorId = 0x0ABC;
  config.device.identity.productId = 0x0005;
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  // The mask given here comes back in the found device, and the subnet is expected to be the
  // broadcast address with the host bits cleared.
  DiscoveryConnection connection(IpEndpoint(stage.broadcastAddress, 0xFFFFFF00, 38184));
  EXPECT_EQ(connection.protocol.discover(), 0);
  ASSERT_TRUE(connection.sink.waitForDevices(1, 10s));
  const Daz1DiscoveredDevice found = connection.sink.taken()[0];
  EXPECT_EQ(daz1::macText(found.reply.mac), "0000aa11bb22");
  EXPECT_EQ(found.reply.address, stage.device);
  EXPECT_EQ(found.reply.nickname, "SIMPRN");
  EXPECT_EQ(found.subnet, stage.broadcastAddress & 0xFFFFFF00);
  EXPECT_EQ(found.mask, 0xFFFFFF00u);
  EXPECT_EQ(found.broadcast, stage.broadcastAddress);
  EXPECT_EQ(found.port, 38184);
  // The device's cache arrives wrapped as a packet, so even an empty one would be larger than
  // zero; the first byte checked below belongs to that wrapper.
  ASSERT_GE(found.cache.size(), 8);
  EXPECT_EQ(found.cache.getBuffer()[0], 0xA5);
  EXPECT_EQ(device.count("discovers"), 1u);
}

// A plain UDP socket plays the device and answers one Discover with a row of unusable datagrams
// and then one good Reply. Sending the good one last makes its arrival the sign that the others
// were already handled.
TEST(Daz1DiscoveryAdapterTest, DatagramsThatAreNoWholeReplyAreNotFiledAsDevices) {
  RawSocket peer = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(peer.valid());
  DiscoveryConnection connection(IpEndpoint(kLoopback, 0xFF000000, peer.port()));
  // 41 bytes of reply information plus 3 bytes of cache, the part that the 55-byte Reply below (14
  // + 41) lacks. The non-zero first byte gives this device a MAC address that can be told from an
  // all-zero payload.
  Bytes good(41 + 3, 0);
  good[0] = 0x02;  // MAC 02-00-00-00-00-00
  const std::vector<Bytes> hostile = {
      {},
      Bytes(20, 0x41),
      frame(0x40, Bytes(60, 0)),             // DeviceData long enough to pass the header skip
      frame(0x30, Bytes(10, 0)),             // ForwardDataAck
      frame(0x00, Bytes(36, 0)),             // Reply of exactly 50 bytes: no cache
      frame(0x00, Bytes(41, 0)),             // Reply of 55 bytes: no cache
      [] { Bytes b = frame(0x00, Bytes(60, 0)); b[13] = 200; return b; }(),  // lying length
  };
  std::thread device([&] {
    unsigned char request[64];
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    // A Discover is a bare header of 14 bytes. With anything else, or nothing within the wait, the
    // thread sends no answers and the wait for a device below fails.
    if (peer.receiveFrom(request, sizeof request, 5000, &from, &port) != 14) return;
    for (const Bytes& bytes : hostile) peer.sendTo(bytes.data(), bytes.size(), from, port);
    const Bytes reply = frame(0x00, good);
    peer.sendTo(reply.data(), reply.size(), from, port);
  });
  // EXPECT rather than ASSERT: returning from the test before the join would destroy a joinable
  // std::thread and terminate the program.
  EXPECT_EQ(connection.protocol.discover(), 0);
  device.join();
  ASSERT_TRUE(connection.sink.waitForDevices(1, 10s));
  // The good Reply came after the others on one socket: they were all read by now.
  const auto taken = connection.sink.taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(daz1::macText(taken[0].reply.mac), "020000000000");
  // 3 cache bytes plus 8 bytes of packet wrapping.
  EXPECT_EQ(taken[0].cache.size(), 11);
}
