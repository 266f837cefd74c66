/*
 * Runs TcpSocket and UdpSocket against real loopback sockets held by RawSocket, which plays the
 * other end. The tests fix how a receive can end: with data, with an exception that carries the
 * Winsock code (0 for an orderly close by the peer), or with null once the socket was closed on
 * this side. Ports are picked by the system and read back, so no fixed port is needed.
 */
#include "transports/iplib/Socket.h"

#include "platform/net/testing/RawSocket.h"
#include "transports/iplib/WinSockException.h"

#include <gtest/gtest.h>

#include <future>

using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

std::string text(const Data& data) { return std::string(reinterpret_cast<const char*>(data.getBuffer()), data.size()); }

// A connected TCP pair on loopback: the socket under test and the raw peer that the listener
// accepted. connect() returns void because gtest's ASSERT macros need that, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop when it fails.
struct TcpPair {
  RawSocket listener = RawSocket::listenTcp(kLoopback);
  TcpSocket socket;
  RawSocket peer;

  void connect() {
    ASSERT_TRUE(listener.valid());
    socket.bind(SocketAddress(0UL, 0));
    socket.connect(SocketAddress(kLoopback, listener.port()));
    peer = listener.accept(5000);
    ASSERT_TRUE(peer.valid());
  }
};

}  // namespace

TEST(TcpSocketTest, SendRecordsTheCountAndReceiveGivesOneRead) {
  TcpPair pair;
  ASSERT_NO_FATAL_FAILURE(pair.connect());
  EXPECT_NE(pair.socket.getLocalPort(), 0);
  Data out(std::string("hello"));
  // A stale code, to show that a successful send sets it back to 0.
  out.setErrorCode(99);
  EXPECT_EQ(pair.socket.send(out), 0);
  EXPECT_EQ(out.getTransferred(), 5);
  EXPECT_EQ(out.getErrorCode(), 0);
  char got[5];
  ASSERT_TRUE(pair.peer.receiveAll(got, 5, 5000));
  ASSERT_TRUE(pair.peer.sendAll("back", 4));
  auto in = pair.socket.receive();
  ASSERT_TRUE(in);
  EXPECT_EQ(text(*in), "back");
}

TEST(TcpSocketTest, OrderlyCloseByThePeerThrowsCodeZeroAndResetThrows10054) {
  struct Case {
    bool reset;
    int code;
  } cases[] = {{false, 0}, {true, WSAECONNRESET}};
  for (const Case& c : cases) {
    TcpPair pair;
    ASSERT_NO_FATAL_FAILURE(pair.connect());
    if (c.reset) pair.peer.reset();
    else pair.peer.close();
    try {
      pair.socket.receive();
      ADD_FAILURE() << "no exception, reset=" << c.reset;
    } catch (const WinSockException& e) {
      EXPECT_EQ(e.getCode(), c.code);
    }
  }
}

TEST(TcpSocketTest, CloseOnAnotherThreadEndsABlockedReceiveWithNothing) {
  TcpPair pair;
  ASSERT_NO_FATAL_FAILURE(pair.connect());
  auto blocked = std::async(std::launch::async, [&] { return pair.socket.receive(); });
  // A timeout here shows that the call has not returned, so the close below has a receive to end.
  ASSERT_EQ(blocked.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  pair.socket.shutdown(SD_SEND);
  pair.socket.close();
  ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(blocked.get(), nullptr);
}

TEST(TcpSocketTest, ConnectRefusedThrowsTheWinsockCode) {
  RawSocket listener = RawSocket::listenTcp(kLoopback);
  const USHORT port = listener.port();
  // The port had a listener a moment ago and now has none, so a connect to it is refused.
  listener.close();
  TcpSocket socket;
  try {
    socket.connect(SocketAddress(kLoopback, port));
    ADD_FAILURE() << "connected to a closed port";
  } catch (const WinSockException& e) {
    EXPECT_EQ(e.getCode(), WSAECONNREFUSED);
  }
}

TEST(UdpSocketTest, DatagramsCarryTheirSourceAndEmptyOnesArriveEmpty) {
  UdpSocket socket;
  socket.bind(SocketAddress(kLoopback, 0));
  EXPECT_EQ(socket.getLocalAddress(), kLoopback);
  RawSocket peer = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(peer.valid());
  ASSERT_EQ(peer.sendTo("abc", 3, kLoopback, socket.getLocalPort()), 3);
  SocketAddress source;
  auto first = socket.receiveFrom(source);
  ASSERT_TRUE(first);
  EXPECT_EQ(text(*first), "abc");
  EXPECT_EQ(source.getPort(), peer.port());
  EXPECT_EQ(source.getAddress(), kLoopback);
  // A datagram of no bytes must give a Data of size 0, since null stands for a socket closed here.
  ASSERT_EQ(peer.sendTo("", 0, kLoopback, socket.getLocalPort()), 0);
  auto empty = socket.receiveFrom(source);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 0);
  Data reply(std::string("xy"));
  socket.sendTo(reply, SocketAddress(kLoopback, peer.port()));
  EXPECT_EQ(reply.getTransferred(), 2);
  char got[8];
  EXPECT_EQ(peer.receiveFrom(got, sizeof got, 5000), 2);
}

TEST(UdpSocketTest, BroadcastCanBeAllowedAndCloseIsIdempotent) {
  UdpSocket socket;
  socket.setBroadcast(true);
  // Without this the receive below could block instead of failing.
  socket.setNonBlocking(true);
  SocketAddress source;
  try {
    socket.receiveFrom(source);
    ADD_FAILURE() << "an unbound non-blocking socket answered";
  } catch (const WinSockException& e) {
    EXPECT_NE(e.getCode(), 0);
  }
  socket.close();
  socket.close();
  EXPECT_EQ(socket.receiveFrom(source), nullptr);
  EXPECT_EQ(socket.getHandle(), INVALID_SOCKET);
}
