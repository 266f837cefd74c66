// The interfaces as Winsock, the IP Helper and NetBIOS report them, and
// broadcasts, inside private network namespaces of the tests' own making.
#include "platform/net/net.h"

#include "platform/net/testing/NetNamespace.h"
#include "platform/net/testing/RawSocket.h"
#include "platform/net/testing/ThreadProbe.h"
#include "platform/net/testing/Winsock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::net::testing::asName;
using platform::net::testing::awaitBlockedInCall;
using platform::net::testing::NetNamespace;
using platform::net::testing::RawSocket;
using platform::net::testing::resolve;
using platform::net::testing::TestSubnet;
using platform::net::testing::Winsock;

// An upper limit for waits that should end much sooner. It lies below the 21 s after which a
// blocking connect gives up by itself.
constexpr int kWaitMs = 5000;

// The MAC address of t0p, the peer end of the first subnet. That end has a lower interface index
// than t0, so it is the first adapter and LAN adapter 0.
const BYTE kPeerMac0[6] = {0x02, 0x00, 0x00, 0x00, 0x01, 0x02};

// Three subnets: t0 with two addresses and the default route, t1 a /16,
// t2 down.
std::vector<TestSubnet> threeSubnets() {
  // The order matters: the tests compare whole lists, and the interfaces are listed by index in
  // the order of these entries. In each entry the first MAC address belongs to the named end and
  // the second to its peer, whose name has a "p" added.
  return {{"t0", "10.1.0.1/24", {"10.1.0.20"}, true, "02:00:00:00:01:01", "02:00:00:00:01:02", "10.1.0.254"},
          {"t1", "10.2.0.1/16", {}, true, "02:00:00:00:02:01", "02:00:00:00:02:02"},
          {"t2", "10.3.0.1/24", {}, false, "02:00:00:00:03:01", "02:00:00:00:03:02"}};
}

// Each test builds its own namespace in its body, so the namespace object is gone before TearDown
// closes the sockets gathered in opened.
class Interfaces : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies can use ws without
  // checking it.
  void SetUp() override { ASSERT_TRUE(ws.start()) << ws.missing; }
  void TearDown() override {
    for (SOCKET s : opened) ws.closesocket(s);
  }

  // Registers the socket for TearDown. Failure is reported but does not stop the test. A test that
  // closes its socket itself creates it directly instead.
  SOCKET open(int type) {
    const SOCKET s = ws.socket(AF_INET, type, 0);
    EXPECT_NE(s, INVALID_SOCKET) << ws.WSAGetLastError();
    opened.push_back(s);
    return s;
  }

  // Reads the bytes in memory order, which is network order, so the text comes out the same
  // whatever the host's byte order.
  static std::string dotted(const sockaddr_gen& address) {
    const ULONG value = address.AddressIn.sin_addr.s_addr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
  }

  // Copies the addresses out in host order, so they can be compared with literals such as
  // 0x0A010001 and survive the next lookup, which overwrites the thread's host entry.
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
  std::vector<SOCKET> opened;
};

// Only interfaces with an IPv4 address appear, so the peer ends of the three subnets are absent,
// while t0 appears twice.
TEST_F(Interfaces, TheInterfaceListHoldsEachAddressWithMaskAndState) {
  NetNamespace network(threeSubnets());
  PNQT_REQUIRE_NAMESPACE(network);
  const SOCKET s = open(SOCK_DGRAM);
  // As the system's IP library asks: a 1024-byte buffer.
  INTERFACE_INFO list[1024 / sizeof(INTERFACE_INFO)];
  DWORD bytes = 0;
  ASSERT_EQ(ws.WSAIoctl(s, SIO_GET_INTERFACE_LIST, nullptr, 0, list, sizeof list, &bytes, nullptr, nullptr), 0)
      << ws.WSAGetLastError();
  // 1024 / 76 leaves room for 13 records, 988 bytes. The five expected ones take 380.
  ASSERT_EQ(bytes % sizeof(INTERFACE_INFO), 0u);
  const std::size_t count = bytes / sizeof(INTERFACE_INFO);
  struct Expected {
    std::string address, mask, broadcast;
    ULONG flags;
  };
  const ULONG ethernet = IFF_BROADCAST | IFF_MULTICAST;
  // Loopback has the lowest index and no broadcast address. The address on t2 is still listed with
  // its mask and broadcast, and differs only in lacking IFF_UP.
  const Expected expected[] = {{"127.0.0.1", "255.0.0.0", "0.0.0.0", IFF_UP | IFF_LOOPBACK},
                               {"10.1.0.1", "255.255.255.0", "10.1.0.255", IFF_UP | ethernet},
                               {"10.1.0.20", "255.255.255.0", "10.1.0.255", IFF_UP | ethernet},
                               {"10.2.0.1", "255.255.0.0", "10.2.255.255", IFF_UP | ethernet},
                               {"10.3.0.1", "255.255.255.0", "10.3.0.255", ethernet}};
  // Has to be fatal, because the loop below indexes expected by the reported count.
  ASSERT_EQ(count, std::size(expected));
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(dotted(list[i].iiAddress), expected[i].address) << i;
    EXPECT_EQ(list[i].iiAddress.AddressIn.sin_family, AF_INET) << i;
    EXPECT_EQ(dotted(list[i].iiNetmask), expected[i].mask) << i;
    EXPECT_EQ(dotted(list[i].iiBroadcastAddress), expected[i].broadcast) << i;
    // Compares just these four bits, so the point-to-point flag is not checked here.
    EXPECT_EQ(list[i].iiFlags & (IFF_UP | IFF_LOOPBACK | IFF_BROADCAST | IFF_MULTICAST), expected[i].flags) << i;
  }
  // A buffer too small for the list.
  EXPECT_EQ(ws.WSAIoctl(s, SIO_GET_INTERFACE_LIST, nullptr, 0, list, 2 * sizeof(INTERFACE_INFO), &bytes, nullptr,
                        nullptr),
            SOCKET_ERROR);
  // Room for two records, 152 bytes, does not yield the first two of five: the call fails as a
  // whole.
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(ws.WSAIoctl(s, SIO_GET_INTERFACE_LIST, nullptr, 0, list, sizeof list, nullptr, nullptr, nullptr),
            SOCKET_ERROR);
  // The same code as for a short buffer, this time because there is nowhere to put the byte count.
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
  EXPECT_EQ(ws.WSAIoctl(s, 0x12345678, nullptr, 0, list, sizeof list, &bytes, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEINVAL);
}

TEST_F(Interfaces, TheRoutingQueryNamesTheLocalAddressOfTheWay) {
  NetNamespace network(threeSubnets());
  PNQT_REQUIRE_NAMESPACE(network);
  const SOCKET s = open(SOCK_DGRAM);
  struct {
    ULONG destination;
    ULONG source;
  } const cases[] = {{0x0A020304, 0x0A020001},   // in t1
                     {0x0A010063, 0x0A010001},   // in t0
                     {0x7F000005, 0x7F000001},   // loopback
                     {0xC6336401, 0x0A010001}};  // 198.51.100.1: through t0's gateway; nothing is sent
  for (const auto& c : cases) {
    // The query concerns the address alone, so the port is left at 0.
    const sockaddr_in destination = ws.address(c.destination, 0);
    sockaddr_in source{};
    DWORD bytes = 0;
    ASSERT_EQ(ws.WSAIoctl(s, SIO_ROUTING_INTERFACE_QUERY, const_cast<sockaddr_in*>(&destination), sizeof destination,
                          &source, sizeof source, &bytes, nullptr, nullptr),
              0)
        << std::hex << c.destination << " " << std::dec << ws.WSAGetLastError();
    EXPECT_EQ(bytes, sizeof source);
    EXPECT_EQ(ws.ntohl(source.sin_addr.s_addr), c.source) << std::hex << c.destination;
  }
}

TEST_F(Interfaces, NoRouteMeansUnreachable) {
  NetNamespace network({{"t0", "10.1.0.1/24"}});
  PNQT_REQUIRE_NAMESPACE(network);
  const SOCKET s = open(SOCK_DGRAM);
  const sockaddr_in destination = ws.address(0xC6336401, 0);
  sockaddr_in source{};
  DWORD bytes = 0;
  EXPECT_EQ(ws.WSAIoctl(s, SIO_ROUTING_INTERFACE_QUERY, const_cast<sockaddr_in*>(&destination), sizeof destination,
                        &source, sizeof source, &bytes, nullptr, nullptr),
            SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAENETUNREACH);
  EXPECT_EQ(ws.WSAIoctl(s, SIO_ROUTING_INTERFACE_QUERY, const_cast<sockaddr_in*>(&destination), 8, &source,
                        sizeof source, &bytes, nullptr, nullptr),
            SOCKET_ERROR);
  // Eight bytes are fewer than the 16 of a sockaddr_in, so the call fails before the destination
  // is looked at. This is why the code differs from the one above.
  EXPECT_EQ(ws.WSAGetLastError(), WSAEFAULT);
}

TEST_F(Interfaces, TheOwnNameResolvesToTheAddressesOfInterfacesThatAreUp) {
  NetNamespace network(threeSubnets());
  PNQT_REQUIRE_NAMESPACE(network);
  char name[256];
  ASSERT_EQ(ws.gethostname(name, sizeof name), 0);
  const hostent* entry = ws.gethostbyname(name);
  ASSERT_NE(entry, nullptr);
  // t2 is down and loopback is left out.
  EXPECT_EQ(addressesOf(entry), (std::vector<ULONG>{0x0A010001, 0x0A010014, 0x0A020001}));
  // Uses the address on t1 rather than the first one, to show that any of the computer's own
  // addresses leads back to its name.
  const ULONG own = ws.htonl(0x0A020001);
  const hostent* back = ws.gethostbyaddr(reinterpret_cast<const char*>(&own), 4, AF_INET);
  ASSERT_NE(back, nullptr);
  // Compared with the local copy in name, not with entry, whose record the second lookup has
  // overwritten.
  EXPECT_STREQ(back->h_name, name);
}

TEST_F(Interfaces, WithoutInterfacesTheOwnNameIsLoopback) {
  NetNamespace network;
  PNQT_REQUIRE_NAMESPACE(network);
  const hostent* entry = ws.gethostbyname(nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(addressesOf(entry), std::vector<ULONG>{INADDR_LOOPBACK});
}

TEST_F(Interfaces, BroadcastsNeedTheOptionAndReachTheSubnetsListeners) {
  NetNamespace network(threeSubnets());
  PNQT_REQUIRE_NAMESPACE(network);
  // A device's socket on any address of the namespace.
  RawSocket device = RawSocket::openUdp(0, 0, true);
  ASSERT_TRUE(device.valid());
  const SOCKET s = open(SOCK_DGRAM);
  const sockaddr_in local = ws.address(0x0A010001, 0);
  ASSERT_EQ(ws.bind(s, asName(local), sizeof local), 0);
  const sockaddr_in broadcast = ws.address(0x0A0100FF, device.port());
  // The same datagram is sent before and after SO_BROADCAST is set, so the option alone accounts
  // for the different result.
  EXPECT_EQ(ws.sendto(s, "query", 5, 0, asName(broadcast), sizeof broadcast), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAEACCES);
  const BOOL on = TRUE;
  ASSERT_EQ(ws.setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  EXPECT_EQ(ws.sendto(s, "query", 5, 0, asName(broadcast), sizeof broadcast), 5);
  char buffer[16];
  std::uint32_t from = 0;
  std::uint16_t fromPort = 0;
  ASSERT_EQ(device.receiveFrom(buffer, sizeof buffer, kWaitMs, &from, &fromPort), 5);
  EXPECT_EQ(from, 0x0A010001u);

  // The device answers to the whole of t1; the host's socket on any address hears it.
  const SOCKET listener = open(SOCK_DGRAM);
  const sockaddr_in any = ws.address(INADDR_ANY, 0);
  ASSERT_EQ(ws.bind(listener, asName(any), sizeof any), 0);
  sockaddr_in bound{};
  int size = sizeof bound;
  // The listener was bound to port 0, so the port chosen for it must be read back before the
  // device can send to it.
  ASSERT_EQ(ws.getsockname(listener, asName(bound), &size), 0);
  ASSERT_EQ(device.sendTo("answer", 6, 0x0A02FFFF, ws.ntohs(bound.sin_port)), 6);
  sockaddr_in sender{};
  // The size is both input and output, so it is set again to the room available.
  size = sizeof sender;
  EXPECT_EQ(ws.recvfrom(listener, buffer, sizeof buffer, 0, asName(sender), &size), 6);
  EXPECT_EQ(ws.ntohs(sender.sin_port), device.port());
}

TEST_F(Interfaces, AConnectWaitingForAnAddressEndsWhenItsSocketIsClosed) {
  NetNamespace network({{"t0", "10.1.0.1/24"}});
  PNQT_REQUIRE_NAMESPACE(network);
  // Not made with open(), because the test closes this socket itself and TearDown would close it a
  // second time.
  const SOCKET s = ws.socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  // Carries the connecting thread's id out, so that this thread can watch it.
  std::promise<DWORD> thread;
  auto connecting = std::async(std::launch::async, [&] {
    thread.set_value(GetCurrentThreadId());
    // Nobody holds 10.1.0.77: the address is asked for and never answered.
    const sockaddr_in silent = ws.address(0x0A01004D, 9100);
    const int result = ws.connect(s, asName(silent), sizeof silent);
    // The last error belongs to the thread, so it has to be read here and handed back with the
    // result.
    return std::make_pair(result, ws.WSAGetLastError());
  });
  // Closing must wait until the other thread is blocked inside connect. Closed earlier, the socket
  // would already be unknown when connect starts, and the call would fail with WSAENOTSOCK instead
  // of WSAEINTR.
  ASSERT_TRUE(awaitBlockedInCall(thread.get_future().get(), kWaitMs));
  ASSERT_EQ(ws.closesocket(s), 0);
  // Checked with a time limit before get(), which would otherwise wait for as long as connect
  // does.
  ASSERT_EQ(connecting.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
  const auto [result, code] = connecting.get();
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(code, WSAEINTR);
}

// Loads the module and resolves the function by name, as the system does, instead of linking it.
// The pointer is valid only until TearDown frees the module.
class Adapters : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA("iphlpapi.dll");
    ASSERT_NE(module, nullptr);
    std::string missing;
    ASSERT_TRUE(resolve(module, "GetAdaptersInfo", GetAdaptersInfo, missing));
  }
  void TearDown() override { FreeLibrary(module); }

  HMODULE module = nullptr;
  LPFN_GETADAPTERSINFO GetAdaptersInfo = nullptr;
};

TEST_F(Adapters, TheAdapterChainWithAddressesMasksAndGateway) {
  NetNamespace network(threeSubnets());
  PNQT_REQUIRE_NAMESPACE(network);
  ULONG size = 0;
  // A null buffer is the way to ask for the size, and the 0 passed in is replaced by it.
  ASSERT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_BUFFER_OVERFLOW);
  // Six adapters (each veth end) and one more address record for 10.1.0.20.
  EXPECT_EQ(size, 6 * sizeof(IP_ADAPTER_INFO) + sizeof(IP_ADDR_STRING));
  ULONG small = size - 1;
  // One byte more than needed, so that the full answer still fits when it starts at offset 1
  // below.
  std::vector<unsigned char> buffer(size + 1);
  EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &small), ERROR_BUFFER_OVERFLOW);
  // One byte too few is refused, and the size needed is reported again.
  EXPECT_EQ(small, size);
  EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), nullptr), ERROR_INVALID_PARAMETER);

  // Filled at an odd address, as a byte buffer may be; read back by copy.
  unsigned char* at = buffer.data() + 1;
  ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(at), &size), ERROR_SUCCESS);
  struct Expected {
    std::string name;
    BYTE mac[6];
    std::vector<std::pair<std::string, std::string>> addresses;
    std::string gateway;
  };
  const Expected expected[] = {
      {"t0p", {2, 0, 0, 0, 1, 2}, {{"0.0.0.0", "0.0.0.0"}}, "0.0.0.0"},
      {"t0", {2, 0, 0, 0, 1, 1}, {{"10.1.0.1", "255.255.255.0"}, {"10.1.0.20", "255.255.255.0"}}, "10.1.0.254"},
      {"t1p", {2, 0, 0, 0, 2, 2}, {{"0.0.0.0", "0.0.0.0"}}, "0.0.0.0"},
      {"t1", {2, 0, 0, 0, 2, 1}, {{"10.2.0.1", "255.255.0.0"}}, "0.0.0.0"},
      {"t2p", {2, 0, 0, 0, 3, 2}, {{"0.0.0.0", "0.0.0.0"}}, "0.0.0.0"},
      {"t2", {2, 0, 0, 0, 3, 1}, {{"10.3.0.1", "255.255.255.0"}}, "0.0.0.0"},
  };
  // Kept as a byte pointer and read with memcpy, since the records start at an odd address and
  // must not be accessed in place.
  const unsigned char* record = at;
  // Starting from 0 also requires the first index to be positive; after that each must be greater
  // than the one before.
  DWORD lastIndex = 0;
  for (const auto& e : expected) {
    ASSERT_NE(record, nullptr) << e.name;
    IP_ADAPTER_INFO adapter;
    std::memcpy(&adapter, record, sizeof adapter);
    EXPECT_EQ(std::string(adapter.AdapterName), e.name);
    EXPECT_EQ(adapter.AddressLength, 6u) << e.name;
    EXPECT_EQ(std::memcmp(adapter.Address, e.mac, 6), 0) << e.name;
    EXPECT_EQ(adapter.Type, MIB_IF_TYPE_ETHERNET) << e.name;
    EXPECT_GT(adapter.Index, lastIndex) << e.name;
    lastIndex = adapter.Index;
    IP_ADDR_STRING address = adapter.IpAddressList;
    for (std::size_t i = 0; i < e.addresses.size(); ++i) {
      EXPECT_EQ(std::string(address.IpAddress.String), e.addresses[i].first) << e.name;
      EXPECT_EQ(std::string(address.IpMask.String), e.addresses[i].second) << e.name;
      // The last expected address must also end the chain, so a surplus record would fail here.
      if (i + 1 == e.addresses.size()) {
        EXPECT_EQ(address.Next, nullptr) << e.name;
        break;
      }
      // Records beyond the first lie in the caller's buffer.
      const auto* next = reinterpret_cast<const unsigned char*>(address.Next);
      // Both bounds are checked before the copy, so a wrong link fails the test instead of being
      // followed.
      ASSERT_GE(next, at) << e.name;
      ASSERT_LE(next + sizeof(IP_ADDR_STRING), at + size) << e.name;
      std::memcpy(&address, next, sizeof address);
    }
    EXPECT_EQ(std::string(adapter.GatewayList.IpAddress.String), e.gateway) << e.name;
    record = reinterpret_cast<const unsigned char*>(adapter.Next);
  }
  // The last Next must be null, which shows that there are no adapters beyond the six expected.
  EXPECT_EQ(record, nullptr);
}

TEST_F(Adapters, TheSystemsBindingFindsTheFirstMacInItsBuffer) {
  NetNamespace network({{"t0", "10.1.0.1/24", {}, true, "02:00:00:00:01:01", "02:00:00:00:01:02"}});
  PNQT_REQUIRE_NAMESPACE(network);
  // The transport's binding asks with a zeroed 2048-byte buffer.
  alignas(8) unsigned char buffer[2048] = {};
  ULONG size = sizeof buffer;
  // One subnet gives two adapters. With 8-byte pointers a record takes 704 bytes, so two need 1408
  // of the 2048, while a third would no longer fit.
  ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer), &size), ERROR_SUCCESS);
  EXPECT_NE(size, 0u);
  EXPECT_EQ(std::memcmp(reinterpret_cast<IP_ADAPTER_INFO*>(buffer)->Address, kPeerMac0, 6), 0);
}

TEST_F(Adapters, WithoutAdaptersThereIsNoData) {
  NetNamespace network;
  PNQT_REQUIRE_NAMESPACE(network);
  ULONG size = 0;
  // Loopback does not count as an adapter. The missing adapters are reported before the null
  // buffer is considered, so this is not ERROR_BUFFER_OVERFLOW.
  EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA);
}

class NetBios : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA("NetApi32");
    ASSERT_NE(module, nullptr);
    std::string missing;
    ASSERT_TRUE(resolve(module, "Netbios", Netbios, missing));
  }
  void TearDown() override { FreeLibrary(module); }

  // Builds a zeroed block with the name padded by blanks to 16 bytes. The name is copied without
  // its NUL and may have at most 16 characters.
  static NCB block(UCHAR command, UCHAR lana, const char* name = "*", UCHAR* buffer = nullptr, WORD length = 0) {
    NCB ncb;
    std::memset(&ncb, 0, sizeof ncb);
    ncb.ncb_command = command;
    ncb.ncb_lana_num = lana;
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    std::memcpy(ncb.ncb_callname, name, std::strlen(name));
    ncb.ncb_buffer = buffer;
    ncb.ncb_length = length;
    return ncb;
  }

  HMODULE module = nullptr;
  LPFN_NETBIOS Netbios = nullptr;
};

TEST_F(NetBios, AdapterStatusGivesTheMacOfTheLanAdapter) {
  // Gives four LAN adapters: 0 is t0p, 1 is t0, 2 is t1p and 3 is t1.
  NetNamespace network({{"t0", "10.1.0.1/24", {}, true, "02:00:00:00:01:01", "02:00:00:00:01:02"},
                        {"t1", "10.2.0.1/24", {}, true, "02:00:00:00:02:01", "02:00:00:00:02:02"}});
  PNQT_REQUIRE_NAMESPACE(network);
  UCHAR status[600];
  NCB ncb = block(NCBASTAT, 0, "*", status, sizeof status);
  // Expects that nothing has reset LAN adapter 0 in this process before, since a reset is
  // remembered beyond the single call.
  EXPECT_EQ(Netbios(&ncb), NRC_ENVNOTDEF);  // not reset yet
  EXPECT_EQ(ncb.ncb_retcode, NRC_ENVNOTDEF);

  // The block is built anew for each call, because Netbios writes the result codes and the length
  // back into it.
  ncb = block(NCBRESET, 0);
  ASSERT_EQ(Netbios(&ncb), NRC_GOODRET);
  ncb = block(NCBASTAT, 0, "*", status, sizeof status);
  ASSERT_EQ(Netbios(&ncb), NRC_GOODRET);
  // The length passed in was 600; it now holds the 60 bytes written.
  EXPECT_EQ(ncb.ncb_length, sizeof(ADAPTER_STATUS));
  EXPECT_EQ(std::memcmp(status, kPeerMac0, 6), 0);

  // The name may also end in NULs.
  ncb = block(NCBASTAT, 0, "*", status, sizeof status);
  std::memset(ncb.ncb_callname + 1, 0, NCBNAMSZ - 1);
  EXPECT_EQ(Netbios(&ncb), NRC_GOODRET);

  // LAN adapter 2 is the third adapter (t1p), once it is reset itself.
  ncb = block(NCBRESET, 2);
  // The earlier reset covered adapter 0 only, so adapter 2 needs its own before its status can be
  // asked for.
  ASSERT_EQ(Netbios(&ncb), NRC_GOODRET);
  ncb = block(NCBASTAT, 2, "*", status, sizeof status);
  ASSERT_EQ(Netbios(&ncb), NRC_GOODRET);
  const BYTE third[6] = {2, 0, 0, 0, 2, 2};
  EXPECT_EQ(std::memcmp(status, third, 6), 0);

  UCHAR small[10] = {};
  // Adapter 0 has been reset by now, so the status cases get past that check and fail for the
  // reason named. The missing buffer comes with a length of 600, so the null pointer alone
  // decides.
  struct {
    const char* what;
    NCB ncb;
    UCHAR code;
  } const cases[] = {
      {"short buffer", block(NCBASTAT, 0, "*", small, sizeof small), NRC_INCOMP},
      {"another computer", block(NCBASTAT, 0, "PRINTER", status, sizeof status), NRC_ILLCMD},
      {"no buffer", block(NCBASTAT, 0, "*", nullptr, 600), NRC_BUFLEN},
      {"no such adapter", block(NCBRESET, 9), NRC_BRIDGE},
      {"unknown command", block(0x7F, 0), NRC_ILLCMD},
      {"asynchronous", block(NCBASTAT | ASYNCH, 0, "*", status, sizeof status), NRC_ILLCMD},
  };
  for (const auto& c : cases) {
    // The table is const and Netbios writes into the block, so each case runs on a copy. The
    // copies still share the small and status buffers.
    NCB copy = c.ncb;
    EXPECT_EQ(Netbios(&copy), c.code) << c.what;
  }
  NCB partial = block(NCBASTAT, 0, "*", small, sizeof small);
  Netbios(&partial);
  // All 10 bytes are used, and the MAC address at the start of the record arrives whole although
  // the answer is cut off.
  EXPECT_EQ(partial.ncb_length, sizeof small);
  EXPECT_EQ(std::memcmp(small, kPeerMac0, 6), 0);
  EXPECT_EQ(Netbios(nullptr), NRC_BUFLEN);
}

TEST_F(NetBios, WithoutAdaptersThereIsNoLanAdapter) {
  NetNamespace network;
  PNQT_REQUIRE_NAMESPACE(network);
  // With an empty list even number 0 is out of range, so the reset is refused and nothing is
  // readied.
  NCB ncb = block(NCBRESET, 0);
  EXPECT_EQ(Netbios(&ncb), NRC_BRIDGE);
}

}  // namespace
