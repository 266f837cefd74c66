#include "transports/iplib/HostEntry.h"

#include "platform/net/testing/NetNamespace.h"
#include "transports/iplib/SocketAddress.h"

#include <gtest/gtest.h>

using platform::net::testing::NetNamespace;

TEST(HostEntryTest, EachUpSubnetGivesItsMaskSubnetAndBroadcast) {
  NetNamespace network({{"t0", "10.1.0.10/24"}, {"t1", "10.2.0.10/16"}});
  PNQT_REQUIRE_NAMESPACE(network);
  HostEntry host;
  const int count = host.getAddressCount();
  ASSERT_GT(count, 0);
  struct Expect {
    ULONG address, mask, subnet, broadcast;
  } expected[] = {
      {0x0A01000A, 0xFFFFFF00, 0x0A010000, 0x0A0100FF},
      {0x0A02000A, 0xFFFF0000, 0x0A020000, 0x0A02FFFF},
  };
  for (const Expect& e : expected) {
    int index = -1;
    for (int i = 0; i < count; ++i) {
      ULONG address = 0;
      if (host.getAddress(i, address) && address == e.address) index = i;
    }
    ASSERT_GE(index, 0) << addressToString(e.address);
    ULONG mask = 0, subnet = 0, broadcast = 0;
    EXPECT_TRUE(host.getNetMask(index, mask));
    EXPECT_EQ(mask, e.mask);
    EXPECT_TRUE(host.getSubnetAddress(index, subnet));
    EXPECT_EQ(subnet, e.subnet);
    EXPECT_TRUE(host.getBroadcastAddress(index, broadcast));
    EXPECT_EQ(broadcast, e.broadcast);
  }
}

TEST(HostEntryTest, AnIndexPastTheListHasNoAddressAndMaskZero) {
  HostEntry host;
  const int count = host.getAddressCount();
  ULONG value = 77;
  EXPECT_FALSE(host.getAddress(count, value));
  EXPECT_FALSE(host.getAddress(-1, value));
  EXPECT_FALSE(host.getNetMask(count, value));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(host.getBroadcastAddress(count + 3, value));
  EXPECT_EQ(value, 0u);
}

TEST(HostEntryTest, AComputerWithMoreAddressesThanTheFirstListHoldsStillFindsItsMasks) {
  // 40 addresses: the interface list outgrows its first 1024 bytes.
  platform::net::testing::TestSubnet subnet{"t0", "10.3.0.1/16"};
  for (int i = 0; i < 40; ++i) subnet.more.push_back("10.3.1." + std::to_string(i + 1));
  NetNamespace network({subnet});
  PNQT_REQUIRE_NAMESPACE(network);
  HostEntry host;
  ASSERT_GT(host.getAddressCount(), 13);
  for (int i = 0; i < host.getAddressCount(); ++i) {
    ULONG mask = 0, broadcast = 0;
    EXPECT_TRUE(host.getNetMask(i, mask)) << i;
    EXPECT_TRUE(host.getBroadcastAddress(i, broadcast)) << i;
    EXPECT_EQ(broadcast, 0x0A03FFFFu) << i;
  }
}
