// Byte order, address texts, host names and host entries of the net layer,
// loaded by name.
#include "platform/net/net.h"

#include "platform/net/testing/Winsock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::net::testing::Winsock;

class Addresses : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ws.start()) << ws.missing; }

  std::vector<ULONG> addressesOf(const hostent* entry) {
    std::vector<ULONG> list;
    for (char** at = entry->h_addr_list; *at; ++at) {
      ULONG address;
      std::memcpy(&address, *at, sizeof address);
      list.push_back(ws.ntohl(address));
    }
    return list;
  }

  Winsock ws;
};

TEST_F(Addresses, AddressTextsInEveryFormTheSystemReads) {
  struct {
    const char* text;
    ULONG address;  // host order; INADDR_NONE for refused texts
  } const cases[] = {
      {"192.168.1.10", 0xC0A8010A},
      {"3232235786", 0xC0A8010A},  // one number
      {"0xC0A8010A", 0xC0A8010A},
      {"0300.0250.1.10", 0xC0A8010A},  // octal parts
      {"0xc0.0xa8.0x1.0xa", 0xC0A8010A},
      {"192.168.266", 0xC0A8010A},  // the last part fills 16 bits
      {"192.11010314", 0xC0A8010A},  // and 24 bits
      {"127.1", 0x7F000001},
      {"0.0.0.0", 0},
      {"10.1.2.3 and more", 0x0A010203},  // text after a blank is not read
      {"255.255.255.255", INADDR_NONE},
      {"256.1.1.1", INADDR_NONE},
      {"1.2.3.256", INADDR_NONE},
      {"1.2.65536", INADDR_NONE},
      {"1.2.3.4.5", INADDR_NONE},
      {"1..2.3", INADDR_NONE},
      {"1.2.3.", INADDR_NONE},
      {".1.2.3", INADDR_NONE},
      {"08.1.2.3", INADDR_NONE},  // 8 is no octal digit
      {"0x", INADDR_NONE},
      {"4294967296", INADDR_NONE},
      {"1.2.3.4x", INADDR_NONE},
      {"host", INADDR_NONE},
      {"", INADDR_NONE},
      {" 1.2.3.4", INADDR_NONE},
  };
  for (const auto& c : cases) {
    const ULONG network = ws.inet_addr(c.text);
    EXPECT_EQ(c.address == INADDR_NONE ? network : ws.ntohl(network), c.address) << '"' << c.text << '"';
  }
  EXPECT_EQ(ws.inet_addr(nullptr), INADDR_NONE);
}

TEST_F(Addresses, DottedTextsArePerThread) {
  in_addr address{ws.htonl(0xC0A8010A)};
  char* text = ws.inet_ntoa(address);
  EXPECT_STREQ(text, "192.168.1.10");
  std::string other;
  std::thread([&] { other = ws.inet_ntoa(in_addr{ws.htonl(0x0A000001)}); }).join();
  EXPECT_EQ(other, "10.0.0.1");
  EXPECT_STREQ(text, "192.168.1.10");
  EXPECT_STREQ(ws.inet_ntoa(in_addr{INADDR_BROADCAST}), "255.255.255.255");
}

TEST_F(Addresses, ByteOrderIsNetworkOrder) {
  const ULONG value = 0x11223344;
  const ULONG network = ws.htonl(value);
  unsigned char bytes[4];
  std::memcpy(bytes, &network, sizeof bytes);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[3], 0x44);
  EXPECT_EQ(ws.ntohl(network), value);
  const USHORT port = ws.htons(9100);
  std::memcpy(bytes, &port, 2);
  EXPECT_EQ(bytes[0], 9100 >> 8);
  EXPECT_EQ(ws.ntohs(port), 9100);
}

TEST_F(Addresses, TheHostNameAndItsBuffer) {
  char name[256];
  ASSERT_EQ(ws.gethostname(name, sizeof name), 0);
  const std::string own = name;
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(ws.gethostname(name, static_cast<int>(own.size())), SOCKET_ERROR);  // no room for the NUL
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(ws.gethostname(name, static_cast<int>(own.size() + 1)), 0);
  EXPECT_EQ(ws.gethostname(nullptr, 10), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
}

TEST_F(Addresses, TheOwnNameGivesAddressesPeersCanReach) {
  char name[256];
  ASSERT_EQ(ws.gethostname(name, sizeof name), 0);
  const hostent* entry = ws.gethostbyname(name);
  ASSERT_NE(entry, nullptr) << ws.WSAGetLastError();
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(entry->h_length, 4);
  ASSERT_NE(entry->h_aliases, nullptr);
  EXPECT_EQ(entry->h_aliases[0], nullptr);
  const auto addresses = addressesOf(entry);
  ASSERT_FALSE(addresses.empty());
  // Never the hosts file's 127.0.1.1; loopback only when there is nothing else.
  for (ULONG address : addresses) EXPECT_NE(address, 0x7F000101u);
  if (addresses.size() > 1) {
    for (ULONG address : addresses) EXPECT_NE(address >> 24, 127u);
  }
  // The same for no name, an empty name and the name in other case.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* same : {static_cast<const char*>(nullptr), "", upper.c_str()}) {
    const hostent* again = ws.gethostbyname(same);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(addressesOf(again), addresses);
  }
}

TEST_F(Addresses, LocalNamesAndAddressTexts) {
  struct {
    const char* name;
    ULONG address;
  } const cases[] = {{"localhost", 0x7F000001}, {"LocalHost", 0x7F000001}, {"10.1.2.3", 0x0A010203},
                     {"192.168.266", 0xC0A8010A}};
  for (const auto& c : cases) {
    const hostent* entry = ws.gethostbyname(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(addressesOf(entry), std::vector<ULONG>{c.address}) << c.name;
  }
  const ULONG loopback = ws.htonl(INADDR_LOOPBACK);
  const hostent* entry = ws.gethostbyaddr(reinterpret_cast<const char*>(&loopback), 4, AF_INET);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->h_name, "localhost");
  EXPECT_EQ(ws.gethostbyaddr(reinterpret_cast<const char*>(&loopback), 4, AF_INET6), nullptr);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEAFNOSUPPORT);
  EXPECT_EQ(ws.gethostbyaddr(reinterpret_cast<const char*>(&loopback), 2, AF_INET), nullptr);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(ws.gethostbyaddr(nullptr, 4, AF_INET), nullptr);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
}

TEST_F(Addresses, AKeptEntryShowsTheThreadsLaterAnswer) {
  const hostent* first = ws.gethostbyname("10.1.2.3");
  ASSERT_NE(first, nullptr);
  char* name = first->h_name;
  char** list = first->h_addr_list;
  // A longer name and another address: the same storage, rewritten.
  const std::string longer = "192.168.1.10 with a remark long enough to need more room than the first name";
  const hostent* second = ws.gethostbyname(longer.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(std::string(name), longer);
  ULONG address;
  std::memcpy(&address, list[0], sizeof address);
  EXPECT_EQ(ws.ntohl(address), 0xC0A8010Au);
}

}  // namespace
