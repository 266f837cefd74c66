// A discovery connection's adapter broadcasting a device search on a test
// subnet of a private network namespace, against the simulated device.
#include "transports/dov3/datagram/Dov3DiscoveryAdapter.h"

#include "sim/NetDevice.h"
#include "platform/net/testing/NetStage.h"
#include "transports/dov3/core/Dov3Frames.h"
#include "transports/dov3/datagram/Dov3DiscoveryInfoVisitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Keeps what each discovery reply carried up.
class ReplyCollector : public LinkedComponent {
 public:
  struct Reply {
    std::vector<unsigned char> bytes;
    ULONG network, mask, destination;
    USHORT port;
  };
  // Replies may arrive while the test waits in waitForReplies(), so the list is changed under the
  // lock. Visitors of another class are ignored and don't count as replies.
  void doAccept(Visitor& visitor) override {
    auto* info = dynamic_cast<Dov3DiscoveryInfoVisitor*>(&visitor);
    if (!info) return;
    Data& datagram = info->getDatagram();
    std::lock_guard<std::mutex> hold(lock);
    // The bytes are copied out because the visitor owns the datagram, which ends with it.
    replies.push_back({std::vector<unsigned char>(datagram.getBuffer(), datagram.getBuffer() + datagram.size()),
                       info->getNetworkAddress(), info->getMask(), info->getDestinationAddress(),
                       info->getDestinationPort()});
    changed.notify_all();
  }
  using LinkedComponent::doAccept;
  // Gives false after 10 seconds. The predicate also covers replies that came before the wait
  // began, whose notification would otherwise be missed.
  bool waitForReplies(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, 10s, [&] { return replies.size() >= count; });
  }
  // Returns a copy, so the caller can walk the replies without holding the lock.
  std::vector<Reply> all() {
    std::lock_guard<std::mutex> hold(lock);
    return replies;
  }

 private:
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Reply> replies;
};

}  // namespace

TEST(Dov3DiscoveryAdapterTest, ABroadcastSearchBringsEachDevicesReplyUpWithTheNetwork) {
  platform::net::testing::NetStage stage(true);
  if (stage.skipped()) GTEST_SKIP() << stage.skip;
  ASSERT_TRUE(stage.failure.empty()) << stage.failure;
  sim::NetConfig config;
  config.address = stage.device;
  config.udpPort = stage.udpPort;
  config.tcpPort = stage.tcpPort;
  config.tickleInterval = 0ms;
  sim::NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  // Only the address and print server port change: both devices listen on the same UDP port, so
  // one broadcast can reach both.
  config.address = stage.otherDevice;
  config.printServerPort = 2;
  sim::NetDevice other(config);
  ASSERT_EQ(other.start(), "");

  const ULONG mask = 0xFFFFFF00;
  // Declared outside the block so that it outlives the adapter, which holds a pointer to it.
  ReplyCollector collector;
  {
    Dov3DiscoveryAdapter adapter(IpEndpoint(stage.broadcastAddress, mask, stage.udpPort));
    // Set before the write, so that the first reply already has a component to go up to.
    adapter.setPeer(0, &collector);
    auto request = dov3::makeCacheRequest(0);
    adapter.doWrite(*request);
    EXPECT_EQ(request->getErrorCode(), 0);
    EXPECT_EQ(request->getTransferred(), 24);
    ASSERT_TRUE(collector.waitForReplies(2));
  }
  std::vector<DWORD> addresses;
  for (const auto& reply : collector.all()) {
    Data data(reply.bytes.data(), static_cast<int>(reply.bytes.size()));
    DWORD type = 0;
    EXPECT_TRUE(dov3::isWholeDov3Message(data, type));
    EXPECT_EQ(type, dov3::kCacheReply);
    DWORD address = 0;
    ASSERT_TRUE(dov3::getIpAddressFromMessage(data, address));
    addresses.push_back(address);
    // The mask clears the last eight bits, so the network differs from the broadcast address,
    // which is reported unmasked as the destination.
    EXPECT_EQ(reply.network, stage.broadcastAddress & mask);
    EXPECT_EQ(reply.mask, mask);
    EXPECT_EQ(reply.destination, stage.broadcastAddress);
    EXPECT_EQ(reply.port, stage.udpPort);
  }
  // The devices may answer in either order, so both lists are sorted. Comparing whole lists also
  // catches a duplicate reply.
  std::sort(addresses.begin(), addresses.end());
  std::vector<DWORD> expected = {stage.device, stage.otherDevice};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(addresses, expected);
}
