// The DAZ1 frame builders and readers, against bytes written here from the
// wire format.
#include "transports/daz1/core/Daz1Frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes header(unsigned char command, unsigned char sequence, unsigned length, unsigned char byte4 = 0) {
  return {'D', 'A', 'Z', '1', byte4, command, sequence, 0, 0, 0, 0, 0, static_cast<unsigned char>(length >> 8),
          static_cast<unsigned char>(length)};
}

Bytes bytesOf(const Data& data) { return Bytes(data.getBuffer(), data.getBuffer() + data.size()); }

// A Reply of `size` bytes in all, its length field telling the truth.
Bytes reply(int size, unsigned long owner = 0x0A090001, unsigned short ownerPort = 4000) {
  Bytes bytes = header(0x00, 0, static_cast<unsigned>(size - 14));
  bytes.resize(static_cast<std::size_t>(size), 0);
  const unsigned char mac[6] = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x22};
  if (size >= 50) {
    std::copy(mac, mac + 6, bytes.begin() + 14);
    bytes[20] = 10, bytes[21] = 9, bytes[22] = 0, bytes[23] = 20;
    bytes[26] = static_cast<unsigned char>(owner >> 24), bytes[27] = static_cast<unsigned char>(owner >> 16);
    bytes[28] = static_cast<unsigned char>(owner >> 8), bytes[29] = static_cast<unsigned char>(owner);
    bytes[30] = static_cast<unsigned char>(ownerPort >> 8), bytes[31] = static_cast<unsigned char>(ownerPort);
    const char name[] = "SIMPRN";
    std::copy(name, name + 6, bytes.begin() + 34);
  }
  for (int i = 55; i < size; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  return bytes;
}

}  // namespace

TEST(Daz1FramesTest, HostFramesCarryTheirCommandSequenceAndLength) {
  const unsigned char payload[3] = {7, 8, 9};
  struct Case {
    std::unique_ptr<Data> frame;
    Bytes expected;
  } cases[] = {
      {daz1::makeDiscover(), header(0x01, 0, 0)},
      {daz1::makeGetCache(), header(0x02, 0, 0)},
      {daz1::makeOpen(), header(0x03, 0, 0)},
      {daz1::makeClose(), header(0x04, 0, 0)},
      {daz1::makeForwardData(255, nullptr, 0), header(0x20, 255, 0)},
      {daz1::makeForwardData(1, payload, 3), [] {
         Bytes b = header(0x20, 1, 3);
         b.insert(b.end(), {7, 8, 9});
         return b;
       }()},
      {daz1::makeDeviceDataAck(42), header(0x50, 42, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(bytesOf(*c.frame), c.expected);
}

TEST(Daz1FramesTest, ConfigureCutsALongNicknameToKeepItsZero) {
  const unsigned char mac[6] = {1, 2, 3, 4, 5, 6};
  auto frame = daz1::makeConfigure(mac, 0xC0A80105, "ANICKNAMEOFTWENTYCHARS");
  const Bytes bytes = bytesOf(*frame);
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14), header(0x0F, 0, 26));
  EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.begin() + 24), (Bytes{1, 2, 3, 4, 5, 6, 0xC0, 0xA8, 0x01, 0x05}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24]), 15), "ANICKNAMEOFTWEN");
  EXPECT_EQ(bytes[39], 0);
}

TEST(Daz1FramesTest, TheReaderRefusesEveryDatagramThatDoesNotHoldItsFrame) {
  Bytes stated = header(0x40, 1, 5);
  stated.insert(stated.end(), {1, 2, 3, 4});  // one byte short of its length
  Bytes magic = header(0x30, 1, 0);
  magic[3] = '3';
  const Bytes ack = header(0x30, 1, 0);
  const Bytes refused[] = {{}, Bytes(13, 0), Bytes(ack.begin(), ack.end() - 1),
                           header(0x30, 1, 0, 1), magic, stated, header(0x40, 1, 0xFFFF)};
  for (const Bytes& bytes : refused) {
    daz1::Frame frame;
    EXPECT_FALSE(daz1::readFrame(bytes.data(), static_cast<int>(bytes.size()), frame)) << bytes.size();
  }
  Bytes trailing = header(0x40, 3, 2);
  trailing.insert(trailing.end(), {0xAB, 0xCD, 0xEE});  // a byte beyond the stated length
  daz1::Frame frame;
  ASSERT_TRUE(daz1::readFrame(trailing.data(), static_cast<int>(trailing.size()), frame));
  EXPECT_EQ(frame.command, 0x40);
  EXPECT_EQ(frame.sequence, 3);
  EXPECT_EQ(frame.size, 16);
  EXPECT_EQ(Bytes(frame.payload, frame.payload + frame.payloadSize), (Bytes{0xAB, 0xCD}));
}

TEST(Daz1FramesTest, AReplyIsReadOnlyWithItsWholeInformationBlockAndCacheOnlyBeyondIt) {
  struct Case {
    int size;
    bool info;
    int cacheBytes;  // -1: none
  } cases[] = {{14, false, -1}, {49, false, -1}, {50, true, -1}, {55, true, -1}, {56, true, 1}, {300, true, 245}};
  for (const Case& c : cases) {
    const Bytes bytes = reply(c.size);
    daz1::Frame frame;
    ASSERT_TRUE(daz1::readFrame(bytes.data(), static_cast<int>(bytes.size()), frame));
    daz1::ReplyInfo info;
    EXPECT_EQ(daz1::readReplyInfo(frame, info), c.info) << c.size;
    const unsigned char* cache = nullptr;
    int size = 0;
    EXPECT_EQ(daz1::readReplyCache(frame, cache, size), c.cacheBytes >= 0) << c.size;
    if (c.cacheBytes >= 0) {
      EXPECT_EQ(size, c.cacheBytes);
    }
    if (!c.info) continue;
    EXPECT_EQ(daz1::macText(info.mac), "0000aa11bb22");
    EXPECT_EQ(info.address, 0x0A090014u);
    EXPECT_EQ(info.ownerAddress, 0x0A090001u);
    EXPECT_EQ(info.ownerPort, 4000);
    EXPECT_EQ(info.nickname, "SIMPRN");
  }
}

TEST(Daz1FramesTest, ANicknameWithoutZeroEndsAtItsSixteenthByte) {
  Bytes bytes = reply(60);
  std::fill(bytes.begin() + 34, bytes.begin() + 50, 'N');
  daz1::Frame frame;
  ASSERT_TRUE(daz1::readFrame(bytes.data(), static_cast<int>(bytes.size()), frame));
  daz1::ReplyInfo info;
  ASSERT_TRUE(daz1::readReplyInfo(frame, info));
  EXPECT_EQ(info.nickname, std::string(16, 'N'));
}

TEST(Daz1FramesTest, TheCacheTravelsUpWrappedAsAnNpaPacket) {
  const unsigned char cache[2] = {0xCA, 0xFE};
  EXPECT_EQ(bytesOf(*daz1::wrapCache(cache, 2)), (Bytes{0xA5, 0x00, 0x07, 0x50, 0xE0, 0x81, 0x00, 0xFF, 0xCA, 0xFE}));
  EXPECT_EQ(daz1::wrapCache(cache, 0xFFFF), nullptr);
}

TEST(Daz1FramesTest, SequenceNumbersWrap) {
  EXPECT_EQ(daz1::nextSequence(255), 0);
  EXPECT_EQ(daz1::previousSequence(0), 255);
  EXPECT_EQ(daz1::nextSequence(1), 2);
}
