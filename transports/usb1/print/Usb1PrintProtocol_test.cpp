#include "transports/usb1/print/Usb1PrintProtocol.h"

#include <gtest/gtest.h>

#include <numeric>

#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class Usb1PrintProtocolTest : public PrintFixture {
 protected:
  // The packet size is set explicitly, so the expected piece sizes do not hang on the default.
  // Peer 0 is the side that receives packets and peer 1 the side that doWrite sends to.
  void SetUp() override {
    PrintFixture::SetUp();
    UsbDevice record;
    record.setWritePacketSize(4096);
    protocol = std::make_unique<Usb1PrintProtocol>(record);
    protocol->setPeer(0, &upper);
    protocol->setPeer(1, &lower);
  }

  // The values count up from 0, so bytes lost, doubled or swapped within a piece show when the
  // joined pieces are compared with the source.
  sim::Bytes pattern(std::size_t size) {
    sim::Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
  }

  // Both peers are declared before the protocol, so they are destroyed after it and its peer
  // pointers stay valid through its destructor.
  RecordingPeer upper;
  ScriptedLower lower;
  std::unique_ptr<Usb1PrintProtocol> protocol;
};

// The sizes sit around the limit of 4096. At 8192 the loop stops once exactly 4096 bytes remain,
// and the final write takes them, so no empty third write follows.
TEST_F(Usb1PrintProtocolTest, WritesInPiecesOfTheWritePacketSize) {
  const struct {
    std::size_t size;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {10, {10}}, {4096, {4096}}, {4097, {4096, 1}}, {10000, {4096, 4096, 1808}}, {8192, {4096, 4096}},
  };
  for (const auto& c : cases) {
    lower.writes.clear();
    const sim::Bytes bytes = pattern(c.size);
    Data data = dataOf(bytes);
    protocol->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), 0) << c.size;
    EXPECT_EQ(data.getTransferred(), static_cast<int>(c.size)) << c.size;
    EXPECT_EQ(data.size(), 0) << c.size;
    ASSERT_EQ(lower.writes.size(), c.pieces.size()) << c.size;
    sim::Bytes joined;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(lower.writes[i].size(), c.pieces[i]);
      joined.insert(joined.end(), lower.writes[i].begin(), lower.writes[i].end());
    }
    EXPECT_EQ(joined, bytes);
  }
}

TEST_F(Usb1PrintProtocolTest, AFailingPieceStopsTheWriteWithTheBytesBeforeIt) {
  // Index 1 is the second piece. The sum is then 4096 + 4096 = 8192, and the last 1808 bytes are
  // never sent.
  lower.errorOf = [](std::size_t index) { return index == 1 ? 31 : 0; };
  const sim::Bytes bytes = pattern(10000);
  Data data = dataOf(bytes);
  protocol->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_GEN_FAILURE);
  // The failing piece was taken whole by the script, so it counts.
  EXPECT_EQ(data.getTransferred(), 8192);
  EXPECT_EQ(lower.writes.size(), 2u);
  // What went out has left the data; the rest is the caller's to write again.
  EXPECT_EQ(bytesOf(data), sim::Bytes(bytes.begin() + 8192, bytes.end()));
}

TEST_F(Usb1PrintProtocolTest, ShortPiecesAreWrittenOnFromWhereTheDeviceStopped) {
  // With 1000 bytes taken per write, the loop runs six times, from 10000 down to 4000 unread
  // bytes. That fits one packet, so a single last write follows and takes 1000 more, leaving 3000
  // unread.
  lower.takes = 1000;
  const sim::Bytes bytes = pattern(10000);
  Data data = dataOf(bytes);
  protocol->doWrite(data);
  sim::Bytes joined;
  for (const auto& w : lower.writes)
    joined.insert(joined.end(), w.begin(), w.begin() + std::min<std::size_t>(1000, w.size()));
  // Every piece restarts at the first byte the device did not take; the
  // last write (at most one packet) reports what it took.
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(sim::Bytes(joined.begin(), joined.begin() + data.getTransferred()),
            sim::Bytes(bytes.begin(), bytes.begin() + data.getTransferred()));
  EXPECT_EQ(data.getTransferred(), 6000 + 1000);
  // Consumed once, here: what the device did not take is still unread.
  EXPECT_EQ(bytesOf(data), sim::Bytes(bytes.begin() + data.getTransferred(), bytes.end()));
}

TEST_F(Usb1PrintProtocolTest, APieceThatMovesNothingEndsTheWrite) {
  // Reports neither progress nor an error, the one case in which the protocol has to supply an
  // error code itself to get out of its loop.
  struct NothingTaken : ScriptedLower {
    void doWrite(Data& data) override {
      writes.push_back(bytesOf(data));
      data.setTransferred(0);
      data.setErrorCode(0);
    }
  } stuck;
  protocol->setPeer(1, &stuck);
  Data data = dataOf(pattern(10000));
  protocol->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_WRITE_FAULT);
  EXPECT_EQ(data.getTransferred(), 0);
  EXPECT_EQ(stuck.writes.size(), 1u);
}

TEST_F(Usb1PrintProtocolTest, AFlushWhileNoWriteRunsStopsNoLaterWrite) {
  // doWrite clears the flag on entry, so this early request is forgotten and all three pieces go
  // out.
  protocol->setFlushPrintData(true);
  Data data = dataOf(pattern(10000));
  protocol->doWrite(data);
  EXPECT_EQ(data.getTransferred(), 10000);
  EXPECT_EQ(lower.writes.size(), 3u);
  EXPECT_FALSE(protocol->getFlushPrintData());
}

TEST_F(Usb1PrintProtocolTest, FlushDuringAWriteStopsAfterThePieceBeingWritten) {
  // The script's error callback serves as a hook that runs inside the first lower write, which
  // stands in for a flush from another thread. That piece still counts; the loop sees the flag
  // before the second one.
  lower.errorOf = [this](std::size_t index) {
    if (index == 0) protocol->setFlushPrintData(true);
    return 0;
  };
  Data data = dataOf(pattern(20000));
  protocol->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 4096);
  EXPECT_EQ(lower.writes.size(), 1u);
  EXPECT_FALSE(protocol->getFlushPrintData());
}

TEST_F(Usb1PrintProtocolTest, SplitsWhatTheDeviceSendsIntoWholePackets) {
  // The length bytes 0x01 0x2E give 302: two fixed bytes and 300 of payload, 305 with the header.
  // Reading only the low byte, 46, would cut the packet after 49 bytes.
  sim::Bytes longPayload(300, 0x11);
  sim::Bytes longPacket = {0xA5, 0x01, 0x2E, 0x50, 0x01};  // length 302
  longPacket.insert(longPacket.end(), longPayload.begin(), longPayload.end());
  const struct {
    std::vector<std::string> chunks;
    std::vector<std::string> packets;
  } cases[] = {
      {{"00A5000200 03"}, {"A500020003"}},
      {{"A50002", "0003"}, {"A500020003"}},
      {{"A5000200", "03A5000300", "0102"}, {"A500020003", "A50003000102"}},
      {{"010203A50002000303"}, {"A500020003"}},
      // A length above the limit is no packet: two bytes go, the rest is searched again.
      {{"A5FFFF A500020003"}, {"A500020003"}},
      {{"A5000C5003045265616442726561 6B"}, {}},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh splitter because an unfinished tail stays buffered: the fourth case
    // leaves one byte behind that would run into the next input. The last case is a complete
    // packet of 12 + 3 = 15 bytes, so only the echo filter, on by default, keeps it from the peer.
    RecordingPeer peer;
    UsbDevice record;
    Usb1PrintProtocol splitter(record);
    splitter.setPeer(0, &peer);
    for (const auto& chunk : c.chunks) {
      Data data = dataOf(hex(chunk));
      splitter.doAccept(data);
    }
    std::vector<sim::Bytes> expected;
    for (const auto& p : c.packets) expected.push_back(hex(p));
    EXPECT_EQ(peer.packets(), expected) << c.chunks.front();
  }
  // A reply longer than 255 bytes is one packet (the whole 16-bit length counts).
  RecordingPeer peer;
  UsbDevice record;
  Usb1PrintProtocol splitter(record);
  splitter.setPeer(0, &peer);
  Data data = dataOf(longPacket);
  splitter.doAccept(data);
  ASSERT_EQ(peer.packets().size(), 1u);
  EXPECT_EQ(peer.packets()[0], longPacket);
}

TEST_F(Usb1PrintProtocolTest, TheReadBreakEchoIsDroppedOnlyWhileTheFilterIsOn) {
  const sim::Bytes echo(Usb1PrintAdapter::kReadBreak, Usb1PrintAdapter::kReadBreak + 15);
  Data first = dataOf(echo);
  protocol->doAccept(first);
  EXPECT_TRUE(upper.packets().empty());
  // The first echo was consumed although it was dropped, so the second starts on an empty buffer
  // and only the filter differs.
  protocol->setEchoFilter(false);
  Data second = dataOf(echo);
  protocol->doAccept(second);
  ASSERT_EQ(upper.packets().size(), 1u);
  EXPECT_EQ(upper.packets()[0], echo);
}

}  // namespace
