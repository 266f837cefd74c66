#include "transports/dov3/identity/HostAdapterAddress.h"

#include <gtest/gtest.h>

#include "platform/net/testing/NetNamespace.h"

#include <vector>

namespace {

using platform::net::testing::NetNamespace;

const std::vector<unsigned char> kMac = {0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};

std::vector<unsigned char> bytes(const Data& data) {
  return std::vector<unsigned char>(data.getBuffer(), data.getBuffer() + data.size());
}

// The first adapter of the computer is the namespace's only one.
TEST(HostAdapterAddressTest, BothBindingsGiveTheFirstAdaptersMac) {
  // Both ends of the pair carry the address: which one the system lists
  // first is its own choice.
  NetNamespace network({{"m0", "10.7.0.1/24", {}, true, "02:00:5e:10:20:30", "02:00:5e:10:20:30"}});
  PNQT_REQUIRE_NAMESPACE(network);
  IpHelperLibrary ipHelper;
  NetBiosLibrary netBios;
  ASSERT_TRUE(ipHelper.isUsable());
  ASSERT_TRUE(netBios.isUsable());
  Data fromIpHelper, fromNetBios;
  ASSERT_TRUE(ipHelper.getMacAddress(fromIpHelper));
  ASSERT_TRUE(netBios.getMacAddress(fromNetBios));
  EXPECT_EQ(bytes(fromIpHelper), kMac);
  EXPECT_EQ(bytes(fromNetBios), kMac);
}

TEST(HostAdapterAddressTest, NoAdapterGivesNoAddress) {
  NetNamespace network;  // loopback only, which neither lists
  PNQT_REQUIRE_NAMESPACE(network);
  Data mac(3, 0xEE);
  EXPECT_FALSE(IpHelperLibrary().getMacAddress(mac));
  EXPECT_EQ(mac.size(), 0);
  EXPECT_FALSE(NetBiosLibrary().getMacAddress(mac));
  EXPECT_EQ(mac.size(), 0);
}

}  // namespace
