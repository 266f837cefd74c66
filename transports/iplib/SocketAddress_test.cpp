/*
 * Checks the text conversions against known values, then that a SocketAddress gives back what it
 * was given while its raw bytes are in network order.
 */
#include "transports/iplib/SocketAddress.h"

#include <gtest/gtest.h>

TEST(SocketAddressTest, AddressTextsConvertBothWays) {
  struct Case {
    const char* text;
    ULONG address;
  } cases[] = {
      {"192.168.1.10", 0xC0A8010A},
      {"3232235786", 0xC0A8010A},
      {"127.0.0.1", 0x7F000001},
      {"0.0.0.0", 0},
      {"not an address", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(stringToAddress(c.text), c.address) << c.text;
  EXPECT_EQ(addressToString(0xC0A8010A), "192.168.1.10");
  // The same number is the answer for a text that is no address, so the number alone does not tell
  // the two apart.
  EXPECT_EQ(addressToString(0xFFFFFFFFu), "255.255.255.255");
}

TEST(SocketAddressTest, RecordKeepsHostOrderValuesAcrossTheWireForm) {
  SocketAddress byNumber(0xC0A8010A, 9100);
  EXPECT_EQ(byNumber.getAddress(), 0xC0A8010Au);
  EXPECT_EQ(byNumber.getPort(), 9100);
  SocketAddress byText("192.168.1.10", 9101);
  EXPECT_EQ(byText.getAddress(), 0xC0A8010Au);
  EXPECT_EQ(byText.getPort(), 9101);
  // Bytes 0 and 1 hold the family, 2 and 3 the port, 4 to 7 the address.
  const auto* raw = reinterpret_cast<const unsigned char*>(byText.get());
  EXPECT_EQ(raw[2], 0x23);  // 9101 = 0x238D, network order
  EXPECT_EQ(raw[3], 0x8D);
  EXPECT_EQ(raw[4], 192);
  byText.clear();
  EXPECT_EQ(byText.getAddress(), 0u);
  EXPECT_EQ(SocketAddress::size(), 16);
}
