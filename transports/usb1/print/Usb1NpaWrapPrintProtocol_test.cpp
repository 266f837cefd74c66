#include "transports/usb1/print/Usb1NpaWrapPrintProtocol.h"

#include <gtest/gtest.h>

#include <numeric>

#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/print/Usb1NpaPrintProtocol.h"
#include "transports/usb1/print/Usb1NpaPrintVisitor.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

// Wrapping over the real NPA protocol and a scripted printer that takes each
// wrapped packet and acknowledges it (accepting, or refusing as scripted).
class Usb1NpaWrapPrintProtocolTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    writer = std::make_unique<Usb1NonBlockingWriteVisitor>();
    exchanger = std::make_unique<Usb1NpaPrintVisitor>();
    build(4096);
  }

  void build(unsigned packetSize) {
    wrap = std::make_unique<Usb1NpaWrapPrintProtocol>(packetSize, true);
    npa = std::make_unique<Usb1NpaPrintProtocol>();
    npa->setReplyWaits(500, 2000);
    wrap->setPeer(0, &upper);
    wrap->setPeer(1, npa.get());
    npa->setPeer(0, wrap.get());
    npa->setPeer(1, &printer);
    printer.onVisitor = [this](Visitor& visitor) {
      Data* packet = visitor.getData();
      const std::size_t index = packets.size();
      packets.push_back(bytesOf(*packet));
      const int error = failAt == static_cast<int>(index) ? 31 : 0;
      packet->setErrorCode(error);
      packet->setTransferred(error ? 0 : packet->size());
      if (error) return;
      Data answer = dataOf(hex(refuse(index) ? "A5 00 02 80 00" : "A5 00 02 00 00"));
      npa->doAccept(answer);
    };
  }

  static sim::Bytes pattern(std::size_t size) {
    sim::Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), 1);
    return bytes;
  }

  // The print bytes of the accepted packets, in order.
  sim::Bytes accepted() const {
    sim::Bytes out;
    for (std::size_t i = 0; i < packets.size(); ++i)
      if (!refuse(i) && failAt != static_cast<int>(i)) out.insert(out.end(), packets[i].begin() + 5, packets[i].end());
    return out;
  }

  RecordingPeer upper;
  ScriptedLower printer;
  std::unique_ptr<Usb1NonBlockingWriteVisitor> writer;
  std::unique_ptr<Usb1NpaPrintVisitor> exchanger;
  std::unique_ptr<Usb1NpaWrapPrintProtocol> wrap;
  std::unique_ptr<Usb1NpaPrintProtocol> npa;
  std::vector<sim::Bytes> packets;
  std::function<bool(std::size_t)> refuse = [](std::size_t) { return false; };
  int failAt = -1;
};

TEST_F(Usb1NpaWrapPrintProtocolTest, WrapsEachPieceInAnAcknowledgedDataPacket) {
  Data data = dataOf(pattern(10));
  wrap->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 10);
  ASSERT_EQ(packets.size(), 1u);
  sim::Bytes expected = hex("A5 00 0C 10 00");
  const sim::Bytes payload = pattern(10);
  expected.insert(expected.end(), payload.begin(), payload.end());
  EXPECT_EQ(packets[0], expected);
  // The acknowledgement stops here.
  EXPECT_TRUE(upper.packets().empty());
}

TEST_F(Usb1NpaWrapPrintProtocolTest, LargeDataGoesInPacketsOfTheMaximumPayload) {
  Data data = dataOf(pattern(10000));
  wrap->doWrite(data);
  EXPECT_EQ(data.getTransferred(), 10000);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].size(), 4096u);
  EXPECT_EQ(packets[1].size(), 4096u);
  EXPECT_EQ(packets[2].size(), 10000u - 2 * 4091u + 5u);
  EXPECT_EQ(accepted(), pattern(10000));
}

TEST_F(Usb1NpaWrapPrintProtocolTest, ARefusedPacketIsSentAgain) {
  refuse = [](std::size_t index) { return index == 0; };
  Data data = dataOf(pattern(100));
  wrap->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 100);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0], packets[1]);
  EXPECT_EQ(accepted(), pattern(100));
}

TEST_F(Usb1NpaWrapPrintProtocolTest, APacketRefusedUpToTheLimitFailsTheWriteWithTheBytesSent) {
  wrap->setResendLimit(2);
  // The first packet is accepted, the second always refused.
  refuse = [](std::size_t index) { return index >= 1; };
  Data data = dataOf(pattern(6000));
  wrap->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_TIMEOUT);
  EXPECT_EQ(data.getTransferred(), 4091);
  EXPECT_EQ(packets.size(), 3u);
}

TEST_F(Usb1NpaWrapPrintProtocolTest, AFailedPacketReportsTheBytesThatWentOutBeforeIt) {
  failAt = 2;
  Data data = dataOf(pattern(10000));
  wrap->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_GEN_FAILURE);
  EXPECT_EQ(data.getTransferred(), 2 * 4091);
  EXPECT_EQ(data.size(), 10000 - 2 * 4091);
}

TEST_F(Usb1NpaWrapPrintProtocolTest, WithWrappingOffTheDataGoesDownUnchanged) {
  setSetting(Usb1Settings::kNpaWrapping, 0);
  build(4096);
  Data data = dataOf(pattern(100));
  wrap->doWrite(data);
  EXPECT_TRUE(packets.empty());
  ASSERT_EQ(printer.writes.size(), 1u);
  EXPECT_EQ(printer.writes[0], pattern(100));
}

TEST_F(Usb1NpaWrapPrintProtocolTest, AcknowledgementsStopHereAndOtherPacketsGoUp) {
  const struct {
    const char* packet;
    bool up;
    bool acceptedAfter;
  } cases[] = {
      {"A5 00 02 80 00", false, false}, {"A5 00 02 00 00", false, true}, {"A5 00 03 50 05 00", true, true},
      {"A5 00 01 50", true, true},      {"A5 00 00", true, true},
  };
  for (const auto& c : cases) {
    const std::size_t before = upper.packets().size();
    Data packet = dataOf(hex(c.packet));
    wrap->doAccept(packet);
    EXPECT_EQ(upper.packets().size(), before + (c.up ? 1 : 0)) << c.packet;
    EXPECT_EQ(wrap->isAccepted(), c.acceptedAfter) << c.packet;
  }
}

}  // namespace
