/*
 * Drives the listener over loopback with raw sockets that play a device and a stranger, and a
 * probe as the component above it. The cases cover which datagrams go up, where writes go, and a
 * local port that is already taken.
 */
#include "transports/dov3/datagram/Dov3UdpListener.h"

#include "platform/net/testing/RawSocket.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/datagram/Dov3SourceAddressVisitor.h"
#include "transports/dov3/testing/ComponentProbe.h"

#include <gtest/gtest.h>

using namespace dov3::testing;
using platform::net::testing::kLoopback;
using platform::net::testing::RawSocket;

namespace {

// Local port 0 makes the system pick a free port, which the test then reads back with
// getLocalPort.
std::string listenerText(USHORT devicePort) {
  std::string text;
  setLongProperty(text, PropertyKey::IpPort, devicePort);
  setLongProperty(text, PropertyKey::LocalIpPort, 0);
  return text;
}

}  // namespace

TEST(Dov3UdpListenerTest, OnlyNonEmptyReportsFromTheDevicePortGoUpAndTheSenderBecomesTheTarget) {
  Dov3UdpListener::startWait = 0;
  RawSocket device = RawSocket::openUdp(kLoopback);
  RawSocket stranger = RawSocket::openUdp(kLoopback);
  ASSERT_TRUE(device.valid() && stranger.valid());
  ComponentProbe upper;
  Dov3UdpListener listener(listenerText(device.port()));
  listener.setPeer(0, &upper);
  ASSERT_TRUE(listener.isReceiving());
  const USHORT local = listener.getLocalPort();
  ASSERT_NE(local, 0);
  // The two datagrams to be dropped go first, so one let through by mistake would stand before
  // "report" in the exact comparison below.
  stranger.sendTo("other", 5, kLoopback, local);
  device.sendTo("", 0, kLoopback, local);
  device.sendTo("report", 6, kLoopback, local);
  ASSERT_TRUE(upper.waitFor([&] { return !upper.accepted().empty(); }));
  EXPECT_EQ(upper.accepted(), std::vector<Bytes>{bytesOf("report")});
  EXPECT_EQ(upper.visitors(), std::vector<std::string>{"SourceAddress"});
  Data reply(std::string("ack"));
  // The target moved before the report went up, so this write already goes to the device.
  listener.doWrite(reply);
  EXPECT_EQ(reply.getErrorCode(), 0);
  char got[8];
  EXPECT_EQ(device.receiveFrom(got, sizeof got, 5000), 3);
  // setTarget sends the next write elsewhere.
  listener.setTarget(kLoopback, stranger.port());
  Data moved(std::string("moved"));
  listener.doWrite(moved);
  EXPECT_EQ(stranger.receiveFrom(got, sizeof got, 5000), 5);
  listener.setPeer(0, nullptr);
}

TEST(Dov3UdpListenerTest, APortInUseLeavesTheListenerWithoutAReceiver) {
  Dov3UdpListener::startWait = 0;
  RawSocket taken = RawSocket::openUdp(0, 0);
  ASSERT_TRUE(taken.valid());
  std::string text;
  setLongProperty(text, PropertyKey::IpPort, 9100);
  setLongProperty(text, PropertyKey::LocalIpPort, taken.port());
  Dov3UdpListener listener(text);
  EXPECT_FALSE(listener.isReceiving());
  Data data(std::string("x"));
  // Nothing is checked on the error code; the write just has to return without throwing.
  listener.doWrite(data);
}
