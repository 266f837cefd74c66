#include "transports/dov3/core/Dov3Frames.h"

#include "platform/base/base.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/testing/ComponentProbe.h"

#include <gtest/gtest.h>

using namespace dov3::testing;

namespace {
Data dataOf(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }
}  // namespace

TEST(Dov3FramesTest, BuildersWriteTheWireBytes) {
  EXPECT_EQ(bytesOf(*dov3::makeOpenFrame(2)), (Bytes{'D', 'O', 'V', '3', 0, 0, 0, 0, 2}));
  EXPECT_EQ(bytesOf(*dov3::makeCacheRequest(0)), message(0xFFFFFFFF, 1, 0, 1, {}));
  const Bytes request = message(0x01020304, 2, 0xA1B2C3D4, 5, {9, 9});
  EXPECT_EQ(bytesOf(*dov3::makeScanReply(dataOf(request))), message(0x01020304, 2, 0xA1B2C3D4, 0x80000005, {}));
  const unsigned char id[6] = {1, 2, 3, 4, 5, 6};
  const Bytes frame = bytesOf(*dov3::makeScanHostFrame(1252, "PC", "12", id, true));
  EXPECT_EQ(frame, concat({message(1, 2, 0, 4, {}, 20),
                           {0, 0, 0, 1, '1', '2', 0, 0, 1, 2, 3, 4, 5, 6, 0x04, 0xE4, 0, 2, 'P', 'C'}}));
  const Bytes unregister = bytesOf(*dov3::makeScanHostFrame(437, "", "ABCDEF", id, false, 0x0A0B0C0D));
  ASSERT_EQ(unregister.size(), 42u);
  EXPECT_EQ(Bytes(unregister.begin() + 12, unregister.begin() + 16), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(unregister[27], 0);
  EXPECT_EQ(Bytes(unregister.begin() + 28, unregister.begin() + 32), bytesOf("ABCD"));
}

TEST(Dov3FramesTest, MessageTestAcceptsOnlyKnownChannelsPortsAndTypes) {
  const Bytes signal = message(1, 1, 0, 3, {});
  struct Case {
    Bytes bytes;
    bool message;
    bool whole;
  } cases[] = {
      {message(1, 1, 0, 3, {}), true, true},
      {message(4, 2, 7, 0x80000005, {}), true, true},
      {message(2, 4, 0, 0x80000004, {0, 0, 0, 2}), true, true},
      // The register reply's result word is missing: a message, but not one
      // that can be read.
      {message(2, 4, 0, 0x80000004, {}), true, false},
      // Its length states the word, the bytes do not hold it.
      {message(2, 4, 0, 0x80000004, {}, 4), true, false},
      {message(1, 1, 0, 0x80000001, Bytes(16, 0)), true, true},
      {message(1, 1, 0, 0x80000001, Bytes(15, 0)), true, false},
      {message(1, 1, 0, 2, Bytes(12, 0)), true, true},
      {message(1, 1, 0, 2, Bytes(8, 0)), true, false},
      // Bytes after the stated length: stream data, not one message.
      {concat({message(1, 1, 0, 3, {}), {1}}), true, false},
      // The fourth print-server port.
      {message(8, 1, 0, 3, {}), true, true},
      {message(16, 1, 0, 3, {}), false, false},
      {message(3, 1, 0, 3, {}), false, false},
      {message(1, 3, 0, 3, {}), false, false},
      {message(1, 1, 0, 6, {}), false, false},
      {message(1, 1, 0, 0x80000002, {}), false, false},
      {Bytes(signal.begin(), signal.end() - 1), false, false},
      {concat({bytesOf("DOV4"), Bytes(signal.begin() + 4, signal.end())}), false, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    DWORD type = 0xDEAD;
    EXPECT_EQ(dov3::isDov3Message(dataOf(c.bytes), type), c.message) << index;
    EXPECT_EQ(dov3::isWholeDov3Message(dataOf(c.bytes), type), c.whole) << index;
    ++index;
  }
}

TEST(Dov3FramesTest, DeviceInformationReadersNeedFortyBytes) {
  Bytes extra(16, 0);
  extra[0] = 0x02;
  extra[5] = 0x07;
  extra[8] = 10;
  extra[9] = 1;
  extra[10] = 0;
  extra[11] = 20;
  const Data reply = dataOf(message(4, 2, 0, 0x80000001, extra));
  unsigned char mac[8];
  ASSERT_TRUE(dov3::getMacBytesFromMessage(reply, mac));
  EXPECT_EQ(Bytes(mac, mac + 8), (Bytes{2, 0, 0, 0, 0, 7, 0, 0}));
  int port = 0;
  ASSERT_TRUE(dov3::getIpPortFromMessage(reply, port));
  EXPECT_EQ(port, 9102);
  DWORD value = 0;
  ASSERT_TRUE(dov3::getIpAddressFromMessage(reply, value));
  EXPECT_EQ(value, 0x0A010014u);
  ASSERT_TRUE(dov3::getChannelIdFromMessage(reply, value));
  EXPECT_EQ(value, 2u);
  ASSERT_TRUE(dov3::getPortIdFromMessage(reply, value));
  EXPECT_EQ(value, 4u);
  std::string device;
  ASSERT_TRUE(dov3::getDeviceFromMessage(reply, device));
  EXPECT_EQ(device, "CpdScanner");
  Data skipped(reply);
  ASSERT_TRUE(dov3::skipMessageHeader(skipped));
  EXPECT_EQ(skipped.size(), 0);

  const Data shortReply = dataOf(message(4, 2, 0, 0x80000001, Bytes(15, 0)));
  EXPECT_FALSE(dov3::getMacBytesFromMessage(shortReply, mac));
  EXPECT_FALSE(dov3::getIpPortFromMessage(shortReply, port));
  EXPECT_FALSE(dov3::getIpAddressFromMessage(shortReply, value));
  EXPECT_FALSE(dov3::getDeviceFromMessage(shortReply, device));
  Data unskipped(shortReply);
  EXPECT_FALSE(dov3::skipMessageHeader(unskipped));
  EXPECT_EQ(unskipped.size(), shortReply.size());
}

TEST(Dov3FramesTest, PortIdsAndRegisterResultsMapByTable) {
  const std::pair<DWORD, int> ports[] = {{1, 9100}, {2, 9101}, {4, 9102}, {8, 9103}, {0, 9100}, {3, 9100}, {16, 9100}};
  for (auto [id, port] : ports) EXPECT_EQ(dov3::ipPortForPortId(id), port) << id;
  const std::pair<DWORD, DWORD> results[] = {{0, 0}, {1, 52}, {2, 122}, {3, 1796}, {4, 31}, {0xFFFFFFFF, 31}};
  for (auto [word, code] : results) EXPECT_EQ(dov3::registerResultCode(word), code) << word;
  EXPECT_EQ(dov3::swapWord32(0x01020304), 0x04030201u);
  // The fixed ports are settings.
  platform::setRootSetting("Port9102", "19102");
  EXPECT_EQ(dov3::ipPortForPortId(4), 19102);
  EXPECT_EQ(dov3::ipPortForPortId(2), 9101);
}

TEST(Dov3FramesTest, CachePacketDropsFiveBytesAndNeedsMoreThanFive) {
  const Bytes payload = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11, 0x22};
  const Bytes reply = message(1, 1, 0, 0x80000001, concat({Bytes(16, 0), payload}));
  auto packet = dov3::makeCacheNpaPacket(dataOf(reply));
  ASSERT_TRUE(packet);
  EXPECT_EQ(bytesOf(*packet), (Bytes{0xA5, 0, 7, 0x50, 0xE0, 0x81, 0x00, 0xFF, 0x11, 0x22}));
  EXPECT_FALSE(dov3::makeCacheNpaPacket(dataOf(message(1, 1, 0, 0x80000001, Bytes(21, 0)))));
  EXPECT_FALSE(dov3::makeCacheNpaPacket(dataOf(message(1, 1, 0, 0x80000001, Bytes(10, 0)))));
}

TEST(Dov3FramesTest, ChannelIdFollowsTheDeviceKind) {
  const std::pair<const char*, LONG> kinds[] = {{"CpdPrinter", 1}, {"CpdScanner", 2}, {"CpdHid", 4}};
  for (auto [kind, channel] : kinds) {
    std::string text;
    setStringProperty(text, PropertyKey::Device, kind);
    dov3::setChannelId(text);
    LONG value = 0;
    EXPECT_EQ(getLongProperty(text, PropertyKey::ChannelId, value), 0) << kind;
    EXPECT_EQ(value, channel) << kind;
  }
  std::string other;
  setStringProperty(other, PropertyKey::Device, "BpdPrinter");
  const std::string before = other;
  dov3::setChannelId(other);
  EXPECT_EQ(other, before);
  std::string none;
  dov3::setChannelId(none);
  EXPECT_EQ(none, "");
}
