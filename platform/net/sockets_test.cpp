// Winsock of the net layer on loopback, loaded by name as the system loads
// it; the far ends are plain host sockets.
#include "platform/net/net.h"

#include "platform/net/testing/RawSocket.h"
#include "platform/net/testing/ThreadProbe.h"
#include "platform/net/testing/WinsockTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::net::testing::asName;
using platform::net::testing::awaitBlockedInCall;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;
using platform::net::testing::Winsock;
using platform::net::testing::WinsockTest;
using Clock = std::chrono::steady_clock;

// The bound for waits that are expected to end sooner; a passing test does not spend it.
constexpr int kWaitMs = 5000;

// Whole milliseconds, rounded down, from a clock that does not jump when the system time is set.
long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// For tests that need a started Winsock, reached through ws; the tests of start-up and cleanup use
// TEST with a Winsock of their own.
class Sockets : public WinsockTest {
 protected:

  // A TCP socket of the layer connected to a raw listener; `peer` is the
  // accepted far end.
  SOCKET connectedTcp(RawSocket& peer) {
    // The listener is a member and is replaced on each call, so a test that loops gets a fresh one
    // per connection.
    listener = RawSocket::listenTcp(kLoopback);
    EXPECT_TRUE(listener.valid());
    const SOCKET s = open(SOCK_STREAM);
    const sockaddr_in remote = ws.address(INADDR_LOOPBACK, listener.port());
    // The handshake ends in the listener's backlog, which is why connect can come before accept on
    // the same thread.
    EXPECT_EQ(ws.connect(s, asName(remote), sizeof remote), 0) << ws.WSAGetLastError();
    peer = listener.accept(kWaitMs);
    EXPECT_TRUE(peer.valid());
    return s;
  }

  // A UDP socket of the layer bound to a port of 127.0.0.1.
  SOCKET boundUdp(USHORT& port) {
    // Port 0 lets the host choose a free one, so tests do not collide over a fixed number;
    // getsockname then tells which it was.
    const SOCKET s = open(SOCK_DGRAM);
    const sockaddr_in local = ws.address(INADDR_LOOPBACK, 0);
    EXPECT_EQ(ws.bind(s, asName(local), sizeof local), 0) << ws.WSAGetLastError();
    sockaddr_in bound{};
    int size = sizeof bound;
    EXPECT_EQ(ws.getsockname(s, asName(bound), &size), 0);
    port = ws.ntohs(bound.sin_port);
    return s;
  }

  // A port of 127.0.0.1 where nothing listens.
  static USHORT closedPort() { return RawSocket::listenTcp(kLoopback).port(); }

  // Reads the thread's last error, so it must be asked right after the failing call.
  int error() { return ws.WSAGetLastError(); }

  // Held here so that it outlives connectedTcp and stays open for the length of the test.
  RawSocket listener;
};

// Checks both sides of the export table: the wanted names resolve when ws loads, and names outside
// it do not.
TEST(Winsock, TheModulesExportTheCallsByTheirWindowsNamesOnly) {
  Winsock ws;
  ASSERT_TRUE(ws.load()) << "missing: " << ws.missing;
  // Calls that the system never makes are not exported, nor anything else
  // of the module.
  for (const char* name : {"listen", "accept", "getpeername", "WSASocketA", "_ZN8platform3net5calls6socketEiii"}) {
    EXPECT_EQ(GetProcAddress(ws.module, name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << name;
  }
  struct {
    const char* module;
    const char* function;
  } const others[] = {{"iphlpapi.dll", "GetAdaptersInfo"}, {"NetApi32", "Netbios"}, {"NETAPI32.DLL", "Netbios"}};
  // The rows also vary case and leave out the ending: NetApi32 and NETAPI32.DLL both have to load
  // a module that has Netbios.
  for (const auto& other : others) {
    HMODULE module = LoadLibraryA(other.module);
    ASSERT_NE(module, nullptr) << other.module << " " << GetLastError();
    EXPECT_NE(GetProcAddress(module, other.function), nullptr) << other.module;
    // Gives back the one reference that this round's LoadLibraryA took.
    EXPECT_TRUE(FreeLibrary(module));
  }
}

// Each row asks for a version with the major number in the low byte: 0x0303 is 3.3 and is lowered
// to 2.2, while 0x0200 has major 0 and is refused.
TEST(Winsock, StartupAnswersTheVersionBothSupport) {
  Winsock ws;
  ASSERT_TRUE(ws.load()) << ws.missing;
  struct {
    WORD asked;
    int result;
    WORD version;
  } const cases[] = {{0x0002, 0, 0x0002}, {0x0202, 0, 0x0202}, {0x0101, 0, 0x0101}, {0x0303, 0, 0x0202},
                     {0x0003, 0, 0x0202}, {0x0000, WSAVERNOTSUPPORTED, 0}, {0x0200, WSAVERNOTSUPPORTED, 0}};
  int started = 0;
  for (const auto& c : cases) {
    WSADATA data;
    // Filled with a pattern so that a field the call leaves unwritten shows up.
    std::memset(&data, 0xCC, sizeof data);
    EXPECT_EQ(ws.WSAStartup(c.asked, &data), c.result) << std::hex << c.asked;
    // A refused start leaves nothing to compare and must not be counted for the cleanups below.
    if (c.result != 0) continue;
    ++started;
    EXPECT_EQ(data.wVersion, c.version) << std::hex << c.asked;
    EXPECT_EQ(data.wHighVersion, 0x0202);
    // Proves that the text ends inside its field, as the pattern put there before holds no zero
    // byte.
    EXPECT_LT(std::strlen(data.szDescription), sizeof data.szDescription);
  }
  // A start refused for its null pointer is not counted either; five of the seven rows were, and
  // the cleanups have to match that.
  EXPECT_EQ(ws.WSAStartup(0x0202, nullptr), WSAEFAULT);
  // Each start is undone by one cleanup; one more fails.
  for (int i = 0; i < started; ++i) EXPECT_EQ(ws.WSACleanup(), 0);
  EXPECT_EQ(ws.WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
}

// The module is loaded but not started here, so calls that need a start must fail while the byte
// order and address conversions work.
TEST(Winsock, SocketCallsNeedStartupButConversionsDoNot) {
  Winsock ws;
  ASSERT_TRUE(ws.load()) << ws.missing;
  EXPECT_EQ(ws.socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
  char name[256];
  EXPECT_EQ(ws.gethostname(name, sizeof name), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(ws.gethostbyname("localhost"), nullptr);
  // The start is tested before the value is looked up, so the answer is WSANOTINITIALISED and not
  // WSAENOTSOCK.
  EXPECT_EQ(ws.closesocket(0x100), SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSANOTINITIALISED);
  // The two bytes change places on this little-endian machine: 0x12 0x34 becomes 0x34 0x12.
  EXPECT_EQ(ws.htons(0x1234), 0x3412);
  // inet_addr answers in network order, which is what htonl makes of the same address written as a
  // number.
  EXPECT_EQ(ws.inet_addr("1.2.3.4"), ws.htonl(0x01020304));
  // The last error is the thread's, shared with GetLastError.
  ws.WSASetLastError(WSAECONNRESET);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAECONNRESET));
}

// Starts are counted: start() and the WSAStartup below make two, so the first cleanup must leave
// the socket usable and the second must close it.
TEST(Winsock, TheLastCleanupClosesEverySocket) {
  Winsock ws;
  ASSERT_TRUE(ws.start()) << ws.missing;
  WSADATA data;
  ASSERT_EQ(ws.WSAStartup(0x0202, &data), 0);
  const SOCKET s = ws.socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(ws.WSACleanup(), 0);
  BOOL on = TRUE;
  // Any call that looks the socket up would do here; it only shows that the value still names a
  // socket.
  EXPECT_EQ(ws.setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  ASSERT_EQ(ws.WSACleanup(), 0);
  // Started again before the socket is tried. Without this the call would fail with
  // WSANOTINITIALISED, which says nothing about whether the socket is gone.
  ASSERT_EQ(ws.WSAStartup(0x0202, &data), 0);
  EXPECT_EQ(ws.setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on),
            SOCKET_ERROR);
  EXPECT_EQ(ws.WSAGetLastError(), WSAENOTSOCK);
}

// Callers turn WSA numbers into text with FormatMessageA, so the system's message table has to
// know them.
TEST(Winsock, ErrorTextsComeFromTheSystemMessages) {
  struct {
    DWORD code;
    const char* text;
  } const cases[] = {
      {WSAEWOULDBLOCK, "A non-blocking socket operation could not be completed immediately.\r\n"},
      {WSAECONNRESET, "An existing connection was forcibly closed by the remote host.\r\n"},
      {WSAECONNREFUSED, "No connection could be made because the target machine actively refused it.\r\n"},
      {WSANOTINITIALISED, "Either the application has not called WSAStartup, or WSAStartup failed.\r\n"},
      {WSAHOST_NOT_FOUND, "No such host is known.\r\n"},
  };
  for (const auto& c : cases) {
    char text[512];
    // The language is fixed, so the expected text does not depend on the user's settings.
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code,
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    // Built from the returned size, so the count is checked along with the characters, the closing
    // line break included.
    EXPECT_EQ(std::string(text, size), c.text) << c.code;
  }
}

// Each row spoils one argument of an otherwise good call, so the error can only come from that
// one. AF_UNSPEC is not taken to mean AF_INET.
TEST_F(Sockets, ArgumentsOfSocketAreChecked) {
  struct {
    int af, type, protocol, error;
  } const cases[] = {{AF_INET6, SOCK_STREAM, 0, WSAEAFNOSUPPORT},
                     {AF_UNSPEC, SOCK_DGRAM, 0, WSAEAFNOSUPPORT},
                     {AF_INET, SOCK_STREAM, IPPROTO_UDP, WSAEPROTONOSUPPORT},
                     {AF_INET, SOCK_DGRAM, IPPROTO_TCP, WSAEPROTONOSUPPORT},
                     {AF_INET, 99, 0, WSAESOCKTNOSUPPORT}};
  for (const auto& c : cases) {
    EXPECT_EQ(ws.socket(c.af, c.type, c.protocol), INVALID_SOCKET) << c.af << " " << c.type;
    EXPECT_EQ(error(), c.error) << c.af << " " << c.type;
  }
  // The default protocol and the one named outright must both give a stream socket.
  for (int protocol : {0, IPPROTO_TCP}) {
    const SOCKET s = ws.socket(AF_INET, SOCK_STREAM, protocol);
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(ws.closesocket(s), 0);
  }
}

// Goes through one connection from start to end; the order matters, since the peer's shutdown at
// the bottom leaves nothing more to receive.
TEST_F(Sockets, TcpCarriesBytesBothWaysAndEndsInOrder) {
  RawSocket peer;
  const SOCKET s = connectedTcp(peer);
  sockaddr_in local{};
  int size = sizeof local;
  ASSERT_EQ(ws.getsockname(s, asName(local), &size), 0);
  EXPECT_EQ(size, static_cast<int>(sizeof local));
  EXPECT_EQ(local.sin_family, AF_INET);
  EXPECT_EQ(ws.ntohl(local.sin_addr.s_addr), INADDR_LOOPBACK);
  // The socket was never bound by the test: the host chose this port during connect.
  EXPECT_NE(local.sin_port, 0);

  const std::string hello = "hello, device";
  EXPECT_EQ(ws.send(s, hello.data(), static_cast<int>(hello.size()), 0), static_cast<int>(hello.size()));
  std::string got(hello.size(), '\0');
  ASSERT_TRUE(peer.receiveAll(got.data(), got.size(), kWaitMs));
  EXPECT_EQ(got, hello);

  // A blocking send hands over everything, however much.
  std::vector<char> block(1 << 20);
  // 7 and 256 share no factor, so the pattern runs through all 256 byte values before it repeats;
  // lost or shifted bytes then fail the comparison.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
  // Read on another thread, because a megabyte may not fit in the socket buffers and the blocking
  // send would otherwise wait for a reader that never comes.
  auto reader = std::async(std::launch::async, [&] {
    std::vector<char> in(block.size());
    return peer.receiveAll(in.data(), in.size(), kWaitMs) && in == block;
  });
  EXPECT_EQ(ws.send(s, block.data(), static_cast<int>(block.size()), 0), static_cast<int>(block.size()));
  EXPECT_TRUE(reader.get());

  ASSERT_TRUE(peer.sendAll("world", 5));
  // Zeroed, so that the five bytes received are followed by a terminator for the string
  // comparison.
  char buffer[16] = {};
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 5);
  EXPECT_STREQ(buffer, "world");
  // MSG_PEEK leaves the bytes for the next receive.
  ASSERT_TRUE(peer.sendAll("again", 5));
  EXPECT_EQ(ws.recv(s, buffer, 5, MSG_PEEK), 5);
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 5);
  peer.shutdownSend();
  // Zero is the end of the peer's data. It comes only after the bytes sent earlier have been read.
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 0);
}

// Only the refused row reaches the host. The other three are turned down while the address is
// read, before any connect is tried.
TEST_F(Sockets, ConnectFailuresHaveTheirWinsockNumbers) {
  const USHORT closed = closedPort();
  ASSERT_NE(closed, 0);
  const sockaddr_in refused = ws.address(INADDR_LOOPBACK, closed);
  // A good address in everything but its family, so nothing else can cause the error.
  sockaddr_in otherFamily = refused;
  otherFamily.sin_family = AF_INET6;
  struct {
    const char* what;
    const sockaddr* name;
    int size;
    int error;
  } const cases[] = {{"refused", asName(refused), sizeof refused, WSAECONNREFUSED},
                     {"short name", asName(refused), 8, WSAEFAULT},
                     {"no name", nullptr, sizeof refused, WSAEFAULT},
                     {"other family", asName(otherFamily), sizeof otherFamily, WSAEAFNOSUPPORT}};
  for (const auto& c : cases) {
    // A new socket for each row, so that a failed connect cannot influence the next one.
    const SOCKET s = open(SOCK_STREAM);
    EXPECT_EQ(ws.connect(s, c.name, c.size), SOCKET_ERROR) << c.what;
    EXPECT_EQ(error(), c.error) << c.what;
  }
}

TEST_F(Sockets, APeerResetIsConnectionReset) {
  RawSocket peer;
  const SOCKET s = connectedTcp(peer);
  // Ends the connection abruptly, in contrast to shutdownSend, after which a receive answers 0.
  peer.reset();
  char buffer[8];
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAECONNRESET);
  // The receive has already collected the reset, and the host may now answer EPIPE. Sending was
  // not shut on this side, so the number is still WSAECONNRESET.
  EXPECT_EQ(ws.send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAECONNRESET);
}

// Switches the socket to non-blocking and back, so both settings of FIONBIO are seen to act on
// receives.
TEST_F(Sockets, ANonBlockingReceiveWithoutDataWouldBlock) {
  RawSocket peer;
  const SOCKET s = connectedTcp(peer);
  ULONG on = 1;
  ASSERT_EQ(ws.ioctlsocket(s, FIONBIO, &on), 0);
  char buffer[8];
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEWOULDBLOCK);
  ASSERT_TRUE(peer.sendAll("abc", 3));
  FD_SET readable;
  winsock::fdZero(readable);
  winsock::fdSet(s, readable);
  const TIMEVAL wait{5, 0};
  // The peer's bytes may not have arrived when sendAll returns; without this wait the non-blocking
  // receive could still find nothing.
  ASSERT_EQ(ws.select(0, &readable, nullptr, nullptr, &wait), 1);
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 3);
  ULONG off = 0;
  ASSERT_EQ(ws.ioctlsocket(s, FIONBIO, &off), 0);
  ASSERT_TRUE(peer.sendAll("de", 2));
  // Blocking again, so the receive may wait for the bytes and needs no select.
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 2);

  EXPECT_EQ(ws.ioctlsocket(s, 0x4004667F, &on), SOCKET_ERROR);  // FIONREAD is not offered
  EXPECT_EQ(error(), WSAEINVAL);
  EXPECT_EQ(ws.ioctlsocket(s, FIONBIO, nullptr), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEFAULT);
}

// Runs the same steps against a listening and a closed port; only the set that select fills and
// the pending error may differ.
TEST_F(Sockets, ANonBlockingConnectEndsInTheWriteOrTheExceptionSet) {
  listener = RawSocket::listenTcp(kLoopback);
  const USHORT closed = closedPort();
  struct {
    USHORT port;
    bool connects;
  } const cases[] = {{listener.port(), true}, {closed, false}};
  for (const auto& c : cases) {
    const SOCKET s = open(SOCK_STREAM);
    ULONG on = 1;
    ASSERT_EQ(ws.ioctlsocket(s, FIONBIO, &on), 0);
    const sockaddr_in remote = ws.address(INADDR_LOOPBACK, c.port);
    // Both rows must answer WSAEWOULDBLOCK here, even when the host knows of the refusal before
    // connect returns.
    ASSERT_EQ(ws.connect(s, asName(remote), sizeof remote), SOCKET_ERROR);
    EXPECT_EQ(error(), WSAEWOULDBLOCK);
    FD_SET writable, failed;
    winsock::fdZero(writable);
    winsock::fdZero(failed);
    winsock::fdSet(s, writable);
    winsock::fdSet(s, failed);
    const TIMEVAL wait{5, 0};
    // Exactly 1: a connect that failed must not be counted as writable as well.
    EXPECT_EQ(ws.select(0, nullptr, &writable, &failed, &wait), 1) << c.connects;
    EXPECT_EQ(winsock::fdIsSet(s, writable), c.connects);
    EXPECT_EQ(winsock::fdIsSet(s, failed), !c.connects);
    // Starts as neither of the expected values, so a call that writes nothing is noticed.
    int pending = -1;
    int size = sizeof pending;
    ASSERT_EQ(ws.getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &size), 0);
    EXPECT_EQ(pending, c.connects ? 0 : WSAECONNREFUSED);
    // Reading the error clears it.
    ASSERT_EQ(ws.getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &size), 0);
    EXPECT_EQ(pending, 0);
    if (c.connects) {
      // The finished connect is told as WSAEISCONN, though the host may answer this repeated call
      // with success.
      EXPECT_EQ(ws.connect(s, asName(remote), sizeof remote), SOCKET_ERROR);
      EXPECT_EQ(error(), WSAEISCONN);
    }
  }
}

// Only a gets a datagram, so b has to drop out of the read set while a stays in both sets.
TEST_F(Sockets, SelectKeepsOnlyTheReadySocketsOfEachSet) {
  USHORT portA = 0, portB = 0;
  const SOCKET a = boundUdp(portA);
  const SOCKET b = boundUdp(portB);
  RawSocket sender = RawSocket::openUdp(kLoopback);
  ASSERT_EQ(sender.sendTo("x", 1, kLoopback, portA), 1);
  FD_SET readable, writable;
  winsock::fdZero(readable);
  winsock::fdZero(writable);
  // Put in before a on purpose: a must then move to the front of the array when b is dropped.
  winsock::fdSet(b, readable);
  winsock::fdSet(a, readable);
  winsock::fdSet(a, writable);
  const TIMEVAL wait{5, 0};
  // a is readable and writable: counted twice.
  EXPECT_EQ(ws.select(0, &readable, &writable, nullptr, &wait), 2);
  ASSERT_EQ(readable.fd_count, 1u);
  EXPECT_EQ(readable.fd_array[0], a);
  ASSERT_EQ(writable.fd_count, 1u);
  EXPECT_EQ(writable.fd_array[0], a);

  // Nothing ready: 0 once the time has passed.
  char buffer[4];
  // Takes the waiting datagram, so that neither socket is readable for the timeout check.
  ASSERT_EQ(ws.recv(a, buffer, sizeof buffer, 0), 1);
  winsock::fdZero(readable);
  winsock::fdSet(a, readable);
  winsock::fdSet(b, readable);
  // 50000 microseconds, which select turns into 50 ms.
  const TIMEVAL brief{0, 50000};
  const auto start = Clock::now();
  EXPECT_EQ(ws.select(0, &readable, nullptr, nullptr, &brief), 0);
  // select may return late but not early.
  EXPECT_GE(millisecondsSince(start), 50);
  // A timeout empties the sets that were passed in.
  EXPECT_EQ(readable.fd_count, 0u);

  FD_SET empty;
  winsock::fdZero(empty);
  // An empty set and no set at all are both refused, even though a timeout is given.
  EXPECT_EQ(ws.select(0, &empty, nullptr, nullptr, &brief), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEINVAL);
  EXPECT_EQ(ws.select(0, nullptr, nullptr, nullptr, &brief), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEINVAL);
  FD_SET unknown;
  winsock::fdZero(unknown);
  // A value that no socket of this test has; select must fail and not skip it.
  winsock::fdSet(0x7777770, unknown);
  EXPECT_EQ(ws.select(0, &unknown, nullptr, nullptr, &brief), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTSOCK);
}

// The call of each row blocks in a thread of its own until the socket is
// closed by another thread.
TEST_F(Sockets, ABlockedCallEndsWhenAnotherThreadClosesItsSocket) {
  // The calls are lambdas without captures, so they convert to plain function pointers. The block
  // that is sent can be used in one because it is static.
  struct Case {
    const char* what;
    int type;
    int (*call)(Winsock& ws, SOCKET s);
  };
  // Made before the sending thread starts, so that only the send itself blocks.
  static const std::vector<char> block(32 << 20, 'x');
  const Case cases[] = {
      {"recv on tcp", SOCK_STREAM,
       [](Winsock& ws, SOCKET s) {
         char buffer[16];
         return ws.recv(s, buffer, sizeof buffer, 0);
       }},
      {"recvfrom on udp", SOCK_DGRAM,
       [](Winsock& ws, SOCKET s) {
         char buffer[16];
         sockaddr_in from;
         int size = sizeof from;
         return ws.recvfrom(s, buffer, sizeof buffer, 0, asName(from), &size);
       }},
      {"select on udp", SOCK_DGRAM,
       [](Winsock& ws, SOCKET s) {
         FD_SET readable;
         winsock::fdZero(readable);
         winsock::fdSet(s, readable);
         // The null timeout waits without limit, so only the close can end this call.
         return ws.select(0, &readable, nullptr, nullptr, nullptr);
       }},
      // The peer reads nothing: the send waits for room once the buffers
      // are full, with part of the block taken.
      {"send on tcp", SOCK_STREAM,
       [](Winsock& ws, SOCKET s) { return ws.send(s, block.data(), static_cast<int>(block.size()), 0); }},
  };
  for (const auto& c : cases) {
    RawSocket peer;
    USHORT port = 0;
    // Nobody sends to the datagram socket and the peer of the stream one stays silent, so the
    // receives have nothing to return.
    const SOCKET s = c.type == SOCK_STREAM ? connectedTcp(peer) : boundUdp(port);
    // Hands the thread's id out before the call blocks, so the main thread knows which thread to
    // watch.
    std::promise<DWORD> thread;
    auto blocked = std::async(std::launch::async, [&] {
      thread.set_value(GetCurrentThreadId());
      const int result = c.call(ws, s);
      // The last error belongs to the thread that made the call, so it has to be read there and
      // carried back with the result.
      return std::make_pair(result, ws.WSAGetLastError());
    });
    const DWORD id = thread.get_future().get();
    // Without this the close could come first, and the call would then fail with WSAENOTSOCK
    // instead of WSAEINTR.
    ASSERT_TRUE(awaitBlockedInCall(id, kWaitMs)) << c.what;
    ASSERT_EQ(ws.closesocket(s), 0);
    ASSERT_EQ(blocked.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready) << c.what;
    const auto [result, code] = blocked.get();
    EXPECT_EQ(result, SOCKET_ERROR) << c.what;
    EXPECT_EQ(code, WSAEINTR) << c.what;
    // The close of a connection is its orderly end for the peer, after
    // whatever was sent before it.
    if (c.type == SOCK_STREAM) {
      // Reads whatever part of the block had been sent, however much, until the peer sees the end;
      // a reset would make the last result negative.
      std::vector<char> buffer(1 << 16);
      long got = 0;
      while ((got = peer.receive(buffer.data(), buffer.size(), kWaitMs)) > 0) {
      }
      EXPECT_EQ(got, 0) << c.what;
    }
  }
}

// The host may hand out a closed descriptor again, so the SOCKET values must not simply follow it:
// a stale value would then reach a stranger's socket.
TEST_F(Sockets, ClosedSocketValuesNameNoSocketAndAreNotIssuedAgain) {
  const SOCKET first = ws.socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(first, INVALID_SOCKET);
  ASSERT_EQ(ws.closesocket(first), 0);
  std::vector<SOCKET> later;
  // Sixteen more sockets give a reused value the chance to show.
  for (int i = 0; i < 16; ++i) later.push_back(open(SOCK_DGRAM));
  for (SOCKET s : later) EXPECT_NE(s, first);
  EXPECT_EQ(ws.closesocket(first), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTSOCK);
  char buffer[4];
  EXPECT_EQ(ws.recv(first, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTSOCK);
  // INVALID_SOCKET is treated like any other value that names no socket.
  EXPECT_EQ(ws.closesocket(INVALID_SOCKET), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTSOCK);
}

// Three datagrams wait in the queue at once: 3 bytes, none, and 100. Each receive must take
// exactly one, in that order.
TEST_F(Sockets, DatagramsKeepTheirBoundariesAndSenders) {
  USHORT port = 0;
  const SOCKET s = boundUdp(port);
  RawSocket peer = RawSocket::openUdp(kLoopback);
  std::string big(100, 'z');
  // Marks the start, so the comparison below shows that the first bytes are kept and not the last.
  big[0] = 'a';
  ASSERT_EQ(peer.sendTo("abc", 3, kLoopback, port), 3);
  ASSERT_EQ(peer.sendTo("", 0, kLoopback, port), 0);
  ASSERT_EQ(peer.sendTo(big.data(), big.size(), kLoopback, port), 100);

  char buffer[10];
  sockaddr_in from{};
  int size = sizeof from;
  EXPECT_EQ(ws.recvfrom(s, buffer, sizeof buffer, 0, asName(from), &size), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(ws.ntohs(from.sin_port), peer.port());
  EXPECT_EQ(ws.ntohl(from.sin_addr.s_addr), INADDR_LOOPBACK);
  // On a datagram socket 0 is an empty datagram, not the end of anything.
  EXPECT_EQ(ws.recvfrom(s, buffer, sizeof buffer, 0, asName(from), &size), 0);
  // Too long for the buffer: the buffer is filled, the rest is lost.
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEMSGSIZE);
  EXPECT_EQ(std::string(buffer, sizeof buffer), big.substr(0, sizeof buffer));

  // The queue is empty by now, so the size has to be checked before the receive; otherwise this
  // call would block.
  int shortSize = 8;
  EXPECT_EQ(ws.recvfrom(s, buffer, sizeof buffer, 0, asName(from), &shortSize), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEFAULT);

  const sockaddr_in target = ws.address(INADDR_LOOPBACK, peer.port());
  EXPECT_EQ(ws.sendto(s, "reply", 5, 0, asName(target), sizeof target), 5);
  std::uint16_t sourcePort = 0;
  EXPECT_EQ(peer.receiveFrom(buffer, sizeof buffer, kWaitMs, nullptr, &sourcePort), 5);
  // The reply must leave from the port the socket is bound to, so that the far end can answer it.
  EXPECT_EQ(sourcePort, port);
}

TEST_F(Sockets, ADatagramRefusedByTheHostIsConnectionReset) {
  const SOCKET s = open(SOCK_DGRAM);
  const sockaddr_in refused = ws.address(INADDR_LOOPBACK, closedPort());
  // Connecting a datagram socket only sets its peer, so it succeeds though nothing listens there.
  ASSERT_EQ(ws.connect(s, asName(refused), sizeof refused), 0);
  // The first send succeeds too, as the refusal comes back after it and is reported by the next
  // call.
  EXPECT_EQ(ws.send(s, "x", 1, 0), 1);
  char buffer[4];
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAECONNRESET);
  // An unconnected datagram socket has no one to send to.
  const SOCKET loose = open(SOCK_DGRAM);
  // The host asks for a destination here; for a send, Winsock names that WSAENOTCONN.
  EXPECT_EQ(ws.send(loose, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTCONN);
}

TEST_F(Sockets, AReceiveTimeoutInMillisecondsEndsAReceive) {
  USHORT port = 0;
  const SOCKET s = boundUdp(port);
  const DWORD timeout = 100;
  ASSERT_EQ(ws.setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout), 0);
  DWORD read = 0;
  int size = sizeof read;
  // The value has to come back unrounded, as the same number of milliseconds.
  ASSERT_EQ(ws.getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&read), &size), 0);
  EXPECT_EQ(read, timeout);
  char buffer[4];
  const auto start = Clock::now();
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAETIMEDOUT);
  // Ten milliseconds of slack for a host whose timers are coarser than the clock.
  EXPECT_GE(millisecondsSince(start), 90);
  // A non-blocking socket does not wait at all.
  ULONG on = 1;
  ASSERT_EQ(ws.ioctlsocket(s, FIONBIO, &on), 0);
  // The timeout is still set, yet the answer changes from WSAETIMEDOUT to WSAEWOULDBLOCK, because
  // the mode is looked at first.
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEWOULDBLOCK);
}

// Flags, a timeout and the linger structure are set and read back; then come the refusals, each
// with one thing wrong.
TEST_F(Sockets, OptionsRoundTripAndUnknownOnesAreRefused) {
  const SOCKET tcp = open(SOCK_STREAM);
  const SOCKET udp = open(SOCK_DGRAM);
  struct {
    SOCKET s;
    int level, option;
    DWORD value;
  } const roundTrips[] = {{udp, SOL_SOCKET, SO_BROADCAST, 1}, {udp, SOL_SOCKET, SO_REUSEADDR, 1},
                          {tcp, IPPROTO_TCP, TCP_NODELAY, 1}, {tcp, SOL_SOCKET, SO_SNDTIMEO, 2500},
                          {udp, SOL_SOCKET, SO_BROADCAST, 0}};
  // The rows run in order: the last turns off the broadcast that the first turned on.
  for (const auto& c : roundTrips) {
    EXPECT_EQ(ws.setsockopt(c.s, c.level, c.option, reinterpret_cast<const char*>(&c.value), sizeof c.value), 0)
        << c.option;
    // Differs from every value in the table, so a read that writes nothing fails the comparison.
    DWORD read = 0xFFFF;
    int size = sizeof read;
    EXPECT_EQ(ws.getsockopt(c.s, c.level, c.option, reinterpret_cast<char*>(&read), &size), 0) << c.option;
    EXPECT_EQ(read, c.value) << c.option;
    EXPECT_EQ(size, 4);
  }
  // Linger has its own structure with two numbers, so it cannot share the DWORD loop above.
  const LINGER linger{1, 5};
  ASSERT_EQ(ws.setsockopt(tcp, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&linger), sizeof linger), 0);
  LINGER read{};
  int size = sizeof read;
  ASSERT_EQ(ws.getsockopt(tcp, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&read), &size), 0);
  EXPECT_EQ(read.l_onoff, 1);
  EXPECT_EQ(read.l_linger, 5);

  const DWORD one = 1;
  struct {
    const char* what;
    SOCKET s;
    int level, option;
    const char* value;
    int size, error;
  } const refused[] = {
      {"send buffer", udp, SOL_SOCKET, 0x1001, reinterpret_cast<const char*>(&one), 4, WSAENOPROTOOPT},
      {"unknown level", udp, 12345, SO_BROADCAST, reinterpret_cast<const char*>(&one), 4, WSAENOPROTOOPT},
      {"no delay on udp", udp, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), 4, WSAENOPROTOOPT},
      {"setting the error", udp, SOL_SOCKET, SO_ERROR, reinterpret_cast<const char*>(&one), 4, WSAENOPROTOOPT},
      {"short value", udp, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&one), 2, WSAEFAULT},
      {"no value", udp, SOL_SOCKET, SO_BROADCAST, nullptr, 4, WSAEFAULT},
      {"no socket", 0x7777770, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&one), 4, WSAENOTSOCK},
  };
  // An unknown option is WSAENOPROTOOPT and a bad value WSAEFAULT; the row without a socket fails
  // before either is looked at.
  for (const auto& c : refused) {
    EXPECT_EQ(ws.setsockopt(c.s, c.level, c.option, c.value, c.size), SOCKET_ERROR) << c.what;
    EXPECT_EQ(error(), c.error) << c.what;
  }
  DWORD value = 0;
  // Two bytes cannot hold the DWORD, and the call must fail without writing a part of it.
  int shortSize = 2;
  EXPECT_EQ(ws.getsockopt(udp, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &shortSize),
            SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEFAULT);
}

TEST_F(Sockets, AddressesOfBindAndGetsockname) {
  const SOCKET s = open(SOCK_DGRAM);
  sockaddr_in name{};
  int size = sizeof name;
  // Never bound: no address to tell.
  EXPECT_EQ(ws.getsockname(s, asName(name), &size), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEINVAL);
  const sockaddr_in any = ws.address(INADDR_ANY, 0);
  ASSERT_EQ(ws.bind(s, asName(any), sizeof any), 0);
  ASSERT_EQ(ws.getsockname(s, asName(name), &size), 0);
  EXPECT_EQ(name.sin_addr.s_addr, INADDR_ANY);
  EXPECT_NE(name.sin_port, 0);
  // One byte less than a sockaddr_in takes.
  int shortSize = 15;
  EXPECT_EQ(ws.getsockname(s, asName(name), &shortSize), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEFAULT);
  // A socket can be bound only once, even to the same address.
  EXPECT_EQ(ws.bind(s, asName(any), sizeof any), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEINVAL);

  const SOCKET taken = open(SOCK_DGRAM);
  // ws.address is given its port in host order, so the port read from name is turned round first.
  const sockaddr_in same = ws.address(INADDR_ANY, ws.ntohs(name.sin_port));
  EXPECT_EQ(ws.bind(taken, asName(same), sizeof same), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEADDRINUSE);
  // 192.0.2.1 is an address of the documentation, never this computer's.
  const SOCKET foreign = open(SOCK_DGRAM);
  const sockaddr_in elsewhere = ws.address(0xC0000201, 0);
  EXPECT_EQ(ws.bind(foreign, asName(elsewhere), sizeof elsewhere), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEADDRNOTAVAIL);
}

TEST_F(Sockets, ShutdownOfTheSendingSide) {
  RawSocket peer;
  const SOCKET s = connectedTcp(peer);
  ASSERT_EQ(ws.shutdown(s, SD_SEND), 0);
  char buffer[4];
  EXPECT_EQ(peer.receive(buffer, sizeof buffer, kWaitMs), 0);
  // The counterpart of the reset test: here this side ended the sending, so the answer is
  // WSAESHUTDOWN and not WSAECONNRESET.
  EXPECT_EQ(ws.send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAESHUTDOWN);
  // Receiving still works.
  ASSERT_TRUE(peer.sendAll("ok", 2));
  EXPECT_EQ(ws.recv(s, buffer, sizeof buffer, 0), 2);
  // 5 is none of the three SD_ values and is refused before the host is asked.
  EXPECT_EQ(ws.shutdown(s, 5), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAEINVAL);

  const SOCKET unconnected = open(SOCK_STREAM);
  // A stream without a peer cannot be shut down, whereas the datagram socket below can.
  EXPECT_EQ(ws.shutdown(unconnected, SD_BOTH), SOCKET_ERROR);
  EXPECT_EQ(error(), WSAENOTCONN);
  const SOCKET datagram = open(SOCK_DGRAM);
  EXPECT_EQ(ws.shutdown(datagram, SD_BOTH), 0);
}

// Both rows close a healthy connection. The peer sees an orderly end (0) by default and a failed
// receive (-1) after a reset.
TEST_F(Sockets, ClosingWithLingerOffAndNoTimeResetsTheConnection) {
  struct {
    bool abortive;
    long peerSees;
  } const cases[] = {{false, 0}, {true, -1}};
  for (const auto& c : cases) {
    RawSocket peer;
    const SOCKET s = connectedTcp(peer);
    if (c.abortive) {
      // Linger switched on with zero seconds: the pair that asks for a reset instead of an orderly
      // close.
      const LINGER linger{1, 0};
      ASSERT_EQ(ws.setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&linger), sizeof linger), 0);
    }
    ASSERT_EQ(ws.closesocket(s), 0);
    char buffer[4];
    EXPECT_EQ(peer.receive(buffer, sizeof buffer, kWaitMs), c.peerSees) << c.abortive;
  }
}

}  // namespace
